/*
 * Checks when AppRater asks for a rating and what it stores about it. Each call of app_launched
 * stands for one win; the tests then look for AlertView children of the running scene and read the
 * count, the first date and the refusal flag from UserSettings. Prompts are answered by injected
 * touches on their buttons, so the real button handlers run. Reloading the settings discards what
 * is only in memory, which shows whether a value had reached the file.
 */
#include "app/AppRater.h"
#include "services/i18n/I18nManager.h"
#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/AlertView.h"
#include "screens/VisibleRect.h"
#include "storage/SettingsManager.h"
#include "support/WritableDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::Director;
using engine::UserSettings;

namespace {

// Each test runs with an empty settings store in a private writable directory and a running
// 720 x 1280 scene in English; buttons are pressed through the engine's touch injection.
class AppRaterTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works without its private
    // directory.
    void SetUp() override {
        ASSERT_TRUE(writable_.ok());
        Director::instance()->reset();
        Director::instance()->setDesignResolution(engine::Size(720, 1280), engine::ResolutionPolicy::FixedHeight);
        VisibleRect::reset();
        i18n::I18nManager::getInstance()->setLanguage("en");
        scene_ = engine::Scene::create();
        Director::instance()->runFirstScene(scene_);
        Director::instance()->step(0);
    }

    // The language manager outlives the test, so the English set in SetUp is undone for the tests
    // that follow. After the director's reset scene_ must not be used.
    void TearDown() override {
        Director::instance()->reset();
        i18n::I18nManager::getInstance()->setLanguageSource(&engine::DeviceLanguage::current);
    }

    static UserSettings& settings() { return UserSettings::instance(); }
    // The default of -1 tells a key that was never stored from the 0 that a reset stores;
    // firstDate does the same.
    static int count() { return settings().getInt(SettingsManager::kLaunchCount, -1); }
    static double firstDate() { return settings().getDouble(SettingsManager::kDateFirstLaunch, -1.0); }

    // The prompts on the running scene.
    std::vector<AlertView*> prompts() const {
        std::vector<AlertView*> alerts;
        for (engine::Node* child : scene_->children())
            if (AlertView* alert = dynamic_cast<AlertView*>(child))
                alerts.push_back(alert);
        return alerts;
    }

    // Lets the one prompt open, then taps its positive ("now") or negative ("later") button.
    void answer(bool rateNow) {
        const std::vector<AlertView*> shown = prompts();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(shown.size(), 1u);
        // Twelve steps of 1/30 s give the prompt 0.4 s to open before the button's position is
        // read.
        for (int i = 0; i < 12; ++i)
            Director::instance()->step(1.0 / 30.0);
        engine::Button* button = rateNow ? shown[0]->positiveButton() : shown[0]->negativeButton();
        // The point is the button's centre in its own space, so a 200 by 80 button is touched at
        // 100, 40 wherever it stands on the screen.
        const engine::Vec2 p = button->convertToWorldSpace(
            engine::Vec2(button->contentSize().width / 2, button->contentSize().height / 2));
        ASSERT_TRUE(Director::instance()->input().touchBegan(0, p));
        Director::instance()->input().touchEnded(0, p);
        EXPECT_TRUE(prompts().empty()) << "the button closes the prompt";
    }

    // Calls app_launched calls times and returns after which calls (1-based) a new prompt
    // appeared; every prompt is answered "later" when answerLater is set.
    std::vector<int> launches(int calls, bool answerLater) {
        std::vector<int> prompted;
        for (int i = 1; i <= calls; ++i) {
            // Unanswered prompts stay on the scene and pile up, so a new one shows as a rise in
            // their number, not as a number above zero.
            const size_t before = prompts().size();
            AppRater::app_launched();
            if (prompts().size() > before) {
                prompted.push_back(i);
                if (answerLater)
                    answer(false);
            }
        }
        return prompted;
    }

    // Reads the raw bytes for an exact comparison; a file that cannot be opened gives an empty
    // text.
    static std::string fileText() {
        std::ifstream in(settings().filePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::WritableDirectory writable_{"rater"};
    engine::Scene* scene_ = nullptr;
};

using Calls = std::vector<int>;

} // namespace

TEST_F(AppRaterTest, TheFirstTwoWinsNeverPromptTheThirdAndLaterDo) {
    // The clock is read before and after the call, which bounds the stored date from both sides
    // without a fake clock.
    const int64_t before = AppRater::getCurrentTime();
    EXPECT_EQ(launches(1, false), Calls{});
    EXPECT_EQ(count(), 1);
    EXPECT_GE(firstDate(), static_cast<double>(before));
    EXPECT_LE(firstDate(), static_cast<double>(AppRater::getCurrentTime()));
    const double date = firstDate();

    EXPECT_EQ(launches(1, false), Calls{});
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(firstDate(), date) << "the first date is set once";

    AppRater::app_launched();
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(count(), 3);
    AlertView* prompt = prompts()[0];
    // The expected texts come from the same string table, so a changed wording does not break the
    // test.
    i18n::I18nManager* strings = i18n::I18nManager::getInstance();
    EXPECT_EQ(prompt->titleText()->text(), strings->getString("rate"));
    EXPECT_EQ(prompt->messageText()->text(), strings->getString("if_you_enjoy"));
    EXPECT_EQ(prompt->positiveButton()->titleText()->text(), strings->getString("now"));
    EXPECT_EQ(prompt->negativeButton()->titleText()->text(), strings->getString("later"));
    EXPECT_TRUE(prompt->positiveButton()->isVisible());
    EXPECT_TRUE(prompt->negativeButton()->isVisible());

    // Unanswered, it is due again at the next win.
    AppRater::app_launched();
    EXPECT_EQ(prompts().size(), 2u);
    EXPECT_EQ(count(), 4);

    // What was counted is in the file.
    settings().reload();
    EXPECT_EQ(count(), 4);
}

TEST_F(AppRaterTest, LaterStartsTheCountAgain) {
    EXPECT_EQ(launches(3, true), Calls{3});
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(firstDate(), 0.0);
    settings().reload();
    EXPECT_EQ(count(), 0) << "the reset is flushed";
    // The default is false, so this holds whether the flag is absent or stored as false: "later"
    // is no lasting answer.
    EXPECT_FALSE(settings().getBool(SettingsManager::kDontShowAgain, false));

    // The count runs 1, 2, 3, the answer sets it to 0, and three more calls bring it to 3 again,
    // hence prompts at calls 3 and 6.
    EXPECT_EQ(launches(6, true), (Calls{3, 6}));
}

TEST_F(AppRaterTest, NowNeverPromptsAgain) {
    launches(2, false);
    AppRater::app_launched();
    answer(true);
    EXPECT_TRUE(settings().getBool(SettingsManager::kDontShowAgain, false));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(firstDate(), 0.0);

    // Without the flag the third of these calls would prompt. The count staying at 0 shows that
    // the calls are no longer counted either.
    EXPECT_EQ(launches(10, false), Calls{});
    EXPECT_EQ(count(), 0);
    settings().reload();
    EXPECT_TRUE(settings().getBool(SettingsManager::kDontShowAgain, false));
    EXPECT_EQ(count(), 0);
}

TEST_F(AppRaterTest, AClockSetBackHoldsThePromptUntilItPassesTheFirstDate) {
    // The times are in milliseconds, so a day is 86,400,000.
    const double tomorrow = static_cast<double>(AppRater::getCurrentTime() + 24LL * 3600 * 1000);
    // A count of 5 is already past the third win, so only the date can hold the prompt back.
    settings().setInt(SettingsManager::kLaunchCount, 5);
    settings().setDouble(SettingsManager::kDateFirstLaunch, tomorrow);
    EXPECT_EQ(launches(2, false), Calls{});
    EXPECT_EQ(count(), 7) << "the count still rises";
    EXPECT_EQ(firstDate(), tomorrow);

    // Once the clock has passed the date the prompt is due at once.
    settings().setDouble(SettingsManager::kDateFirstLaunch, static_cast<double>(AppRater::getCurrentTime() - 1));
    // The result numbers the calls of this helper run, so 1 means the first call after the date
    // changed, although the stored count is by then 8.
    EXPECT_EQ(launches(1, false), Calls{1});
}

TEST_F(AppRaterTest, OnceAgreedACallWritesNothing) {
    settings().setBool(SettingsManager::kDontShowAgain, true);
    // The flag is flushed before the file is read, so the later comparison can only differ through
    // what app_launched writes.
    ASSERT_TRUE(settings().flush());
    const std::string before = fileText();
    ASSERT_FALSE(before.empty());

    AppRater::app_launched();
    // Asking for the key itself matters here, as a read with a default could not prove that
    // nothing was stored.
    EXPECT_FALSE(settings().has(SettingsManager::kLaunchCount));
    EXPECT_FALSE(settings().has(SettingsManager::kDateFirstLaunch));
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(prompts().empty());
}

TEST_F(AppRaterTest, ResetCounterClearsAndFlushes) {
    launches(2, false);
    AppRater::resetCounter();
    // The two launches had left a count of 2; after the reload the zeros can only come from the
    // file.
    settings().reload();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(firstDate(), 0.0);
}

TEST_F(AppRaterTest, ACountAtItsLimitStaysThereAndStillPrompts) {
    // One more than 2147483647 would overflow the int, so the count has to stop there. No first
    // date is stored beforehand, and the prompt still comes on this very call.
    settings().setInt(SettingsManager::kLaunchCount, INT32_MAX);
    EXPECT_EQ(launches(1, false), Calls{1});
    EXPECT_EQ(count(), INT32_MAX);
}
