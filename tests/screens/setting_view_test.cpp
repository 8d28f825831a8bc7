/*
 * Drives the settings screen with taps on a test scene and follows a change to the places where it
 * shows: the switch on the row, the settings file read back from disk, the sound flag and the
 * posted events. One event counter outlives the tests, so they note its totals before acting and
 * compare afterwards. Some tests swap the resource directories of the shared file service, and put
 * them back before checking results. The rest covers the layout, text fit in several languages,
 * pixels of a rendered frame and the pictures decoded ahead.
 */
#include "services/AudioManager.h"
#include "services/i18n/I18nManager.h"
#include "session/GameEvent.h"
#include "session/GameEventListener.h"
#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/nodes/ImageNode.h"
#include "engine/render/PicturesAhead.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "screens/CustomView.h"
#include "screens/SettingView.h"
#include "screens/VisibleRect.h"
#include "full_screens.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using engine::Button;
using engine::ListView;
using engine::Node;
using engine::Rect;
using engine::TextWidget;
using engine::UserSettings;
using screenstest::ScreensTest;
using testsupport::WritableDirectory;

namespace {

// Counts the events the settings screen may post. The bus has no removal, so the one counter
// lives for the whole test program and each test reads the change from its start.
class EventCounter : public GameEventListener {
public:
    static EventCounter& instance() {
        static EventCounter counter;
        // A function-local static is initialised once, so the counter is registered on the first
        // call and later calls from other tests go straight to the return.
        static const bool registered = [] {
            // Subscribes to the whole range from 0 to EventCount - 1, not just the events expected
            // here, so that total() also reveals an event that should not have been posted.
            std::vector<SEvent> all;
            for (int e = 0; e < GameEvent::EventCount; ++e)
                all.push_back(static_cast<SEvent>(e));
            GameEvent::addListener(&counter, all);
            return true;
        }();
        (void)registered;
        return counter;
    }
    // The event number is the index into counts, which holds because registration lists only
    // numbers below EventCount.
    void onEventReceived(SEvent event) override { ++counts[event]; }
    int total() const {
        int sum = 0;
        for (int c : counts)
            sum += c;
        return sum;
    }
    // Zeroed once, when the counter is built, and never again. A value is meaningful only as a
    // difference from one read earlier in the same test.
    int counts[GameEvent::EventCount] = {};
};

// Base of the tests below: adds a writable directory, the event counter and a known sound state to
// the general screen fixture. GoogleTest builds a new fixture object for each test, so dir_ is new
// each time, while the counter and the sound flag carry over.
class SettingViewTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // writable directory.
        ASSERT_TRUE(dir_.ok());
        EventCounter::instance();
        // The sound flag is static and survives from test to test, so it is set to a known value
        // before a screen is opened.
        AudioManager::setAudioOpen(true);
    }

    void TearDown() override {
        // Undoes a sound toggle even when a test stopped early at a failed ASSERT, because
        // TearDown still runs then.
        AudioManager::setAudioOpen(true);
        ScreensTest::TearDown();
    }

    // A settings screen on the scene, opened to its full size.
    SettingView* open() { return openScreen<SettingView>(); }

    // Callers use the result without a null check, so the name has to be that of a row in the
    // layout.
    static Node* item(const SettingView* view, const std::string& name) {
        return view->listView()->itemByName(name);
    }

    static std::vector<SettingView*> viewsOn(const Node* parent) { return childrenOf<SettingView>(parent); }

    // What the settings file holds for a key, read back from disk: "true", "false" or "absent".
    static std::string stored(const char* key) {
        UserSettings& settings = UserSettings::instance();
        // Reloading makes the answer come from the file. Without it, a change held in memory but
        // not yet written would pass as stored.
        settings.reload();
        // Asked before the value is read, because getBool() with its default of false would make a
        // missing key look like a stored "false".
        if (!settings.has(key))
            return "absent";
        return settings.getBool(key, false) ? "true" : "false";
    }

    // A tap on the title text of a row, away from its switch.
    static void tapTitle(const SettingView* view, const char* row) {
        tap(item(view, row)->childByName("title"));
    }

    // A switch carries its state twice, as tag 1 or 0 and as its normal picture. Both are
    // compared, so a change that updates one and forgets the other fails; the text in where tells
    // which step of the test it was.
    static void expectSwitch(const Button* button, bool on, const std::string& where) {
        EXPECT_EQ(button->tag(), on ? 1 : 0) << where;
        EXPECT_EQ(button->normalPicture(), on ? SettingView::kSwitchOnPicture : SettingView::kSwitchOffPicture)
            << where;
    }

    // The tests that expect "absent" need to start with a settings file that lacks these keys.
    WritableDirectory dir_;
};

} // namespace

TEST_F(SettingViewTest, LayoutHoldsEveryNamedNodeWithItsText) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    Node* panel = view->panel();
    ASSERT_EQ(panel->name(), "bg");
    // One unnamed level lies between the screen and its panel, so the screen is the panel's
    // grandparent.
    EXPECT_EQ(panel->parent()->parent(), view);
    TextWidget* title = dynamic_cast<TextWidget*>(panel->childByName("topbg")->childByName("Text_1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_NE(dynamic_cast<Button*>(panel->childByName("closeBtn")), nullptr);
    ASSERT_EQ(view->listView()->name(), "listview");
    EXPECT_FALSE(view->listView()->isScrollBarEnabled());

    // Listed in the order the rows have on screen, because the names also form the expected order
    // compared after the loop.
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"pref_left_hand", "Left-Handed Layout"}, {"pref_audio", "Sound"},
        {"custom", "Appearance"},                 {"pref_game_background", "Table Background"},
        {"pref_card_face", "Card Faces"},         {"pref_card_background", "Card Backs"},
        {"information", "About"},                 {"setting_googleplay", "More Games"},
        {"settings_privacy", "Privacy Policy"}};
    // Taken from the list itself and not by name, so an extra, doubled or swapped row shows up
    // too; lookups by name alone would miss these.
    std::vector<std::string> order;
    for (const engine::Widget* entry : view->listView()->items())
        order.push_back(entry->name());
    std::vector<std::string> expectedOrder;
    for (const auto& [row, text] : titles) {
        expectedOrder.push_back(row);
        engine::Widget* entry = view->listView()->itemByName(row);
        ASSERT_NE(entry, nullptr) << row;
        TextWidget* label = dynamic_cast<TextWidget*>(entry->childByName("title"));
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text(), text) << row;
        // These two rows are section headings. They must refuse touches, while the other seven
        // must take them.
        const bool header = row == "custom" || row == "information";
        EXPECT_EQ(entry->isTouchEnabled(), !header) << row;
    }
    EXPECT_EQ(order, expectedOrder);
    EXPECT_EQ(view->leftHandSwitch()->name(), "lefthandbtn");
    EXPECT_EQ(view->leftHandSwitch()->parent()->name(), "pref_left_hand");
    EXPECT_EQ(view->soundSwitch()->name(), "audiobtn");
    EXPECT_EQ(view->soundSwitch()->parent()->name(), "pref_audio");
    // Every row is on screen without scrolling.
    EXPECT_FALSE(view->listView()->canScroll());
}

TEST_F(SettingViewTest, OnFirstUseLeftHandIsOffAndSoundIsOn) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    // The two defaults differ, so one shared fallback value for both settings could not satisfy
    // this test.
    expectSwitch(view->leftHandSwitch(), false, "left hand");
    expectSwitch(view->soundSwitch(), true, "sound");
    EXPECT_EQ(stored("pref_left_hand"), "absent") << "opening the screen stores nothing";
    EXPECT_EQ(stored("pref_audio"), "absent");
}

TEST_F(SettingViewTest, ReopeningShowsTheStoredValues) {
    // Both values are the opposite of what a first use shows, so a screen that ignored the stored
    // settings would fail here.
    UserSettings::instance().setBool("pref_left_hand", true);
    UserSettings::instance().setBool("pref_audio", false);
    ASSERT_TRUE(UserSettings::instance().flush());
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    expectSwitch(view->leftHandSwitch(), true, "left hand");
    expectSwitch(view->soundSwitch(), false, "sound");
}

// The row text and the switch toggle the same setting; each change is on disk at once, and
// every left-hand change posts LeftHandSet, the one back to the opening value included.
TEST_F(SettingViewTest, LeftHandTogglesFromRowAndSwitchStoresAndPostsEachTime) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    // Two starting points are kept: the count for LeftHandSet proves that the right event came,
    // and the total proves that no other came with it. From 4 and 9, say, the two touches below
    // must lead to exactly 6 and 11.
    const int before = EventCounter::instance().counts[LeftHandSet];
    const int allBefore = EventCounter::instance().total();

    tapTitle(view, "pref_left_hand");
    expectSwitch(view->leftHandSwitch(), true, "after the row");
    EXPECT_EQ(stored("pref_left_hand"), "true");
    EXPECT_EQ(EventCounter::instance().counts[LeftHandSet], before + 1);

    // The second change goes through the switch instead of the row, so both ways in are covered,
    // and so are both directions of the toggle.
    tap(view->leftHandSwitch());
    expectSwitch(view->leftHandSwitch(), false, "after the switch");
    EXPECT_EQ(stored("pref_left_hand"), "false") << "two touches store the earlier value again";
    EXPECT_EQ(EventCounter::instance().counts[LeftHandSet], before + 2);
    EXPECT_EQ(EventCounter::instance().total(), allBefore + 2) << "no other event";
    EXPECT_EQ(stored("pref_audio"), "absent");
    expectSwitch(view->soundSwitch(), true, "sound untouched");
}

TEST_F(SettingViewTest, SoundTogglesStoresAndSwitchesTheSoundWithoutAnEvent) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    const int allBefore = EventCounter::instance().total();

    // Starts from the switch and returns by the row, the reverse of the left-hand test. The
    // setting begins as on, so the first touch has to turn the sound off.
    tap(view->soundSwitch());
    expectSwitch(view->soundSwitch(), false, "after the switch");
    EXPECT_EQ(stored("pref_audio"), "false");
    // Checks the running state as well as the file: a toggle that only stored its value would
    // leave the game audible until the next start.
    EXPECT_FALSE(AudioManager::audioFlag.load());

    tapTitle(view, "pref_audio");
    expectSwitch(view->soundSwitch(), true, "after the row");
    EXPECT_EQ(stored("pref_audio"), "true");
    EXPECT_TRUE(AudioManager::audioFlag.load());
    // Compared after both toggles, so an event posted in either direction would show.
    EXPECT_EQ(EventCounter::instance().total(), allBefore);
    EXPECT_EQ(stored("pref_left_hand"), "absent");
}

// The section headers, the backdrop, a press released elsewhere and other stages of a touch
// change nothing and post nothing.
TEST_F(SettingViewTest, OnlyAReleaseOnAnActiveRowActs) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    const int allBefore = EventCounter::instance().total();

    tap(item(view, "custom"));
    tap(item(view, "information"));
    // Goes straight to the handler, since a heading that takes no touches may never pass a tap on.
    // The handler itself must also ignore a heading when it gets the final stage of a touch.
    view->onItemAction(item(view, "custom"), engine::TouchEventType::Ended);
    // A point near the corner of the screen, on the backdrop. The result of the press is not
    // checked, because only the lack of consequences matters.
    press(engine::Vec2(4, 4));
    release(engine::Vec2(4, 4));
    const engine::Vec2 onRow = middleOf(item(view, "pref_left_hand"));
    // The press must land on something, or the release that follows would prove nothing. The
    // release comes 400 units lower, away from the row, so the touch does not count as a tap.
    ASSERT_TRUE(press(onRow));
    release(engine::Vec2(onRow.x, onRow.y - 400));
    // Hands the handler the stages that come before or instead of a completed touch. The close
    // button is among the targets, so the single view expected at the end also proves that these
    // stages do not close the screen.
    for (auto stage : {engine::TouchEventType::Began, engine::TouchEventType::Moved,
                       engine::TouchEventType::Cancelled}) {
        view->onItemAction(view->leftHandSwitch(), stage);
        view->onItemAction(view->soundSwitch(), stage);
        view->onItemAction(view->panel()->childByName("closeBtn"), stage);
    }

    expectSwitch(view->leftHandSwitch(), false, "left hand");
    expectSwitch(view->soundSwitch(), true, "sound");
    EXPECT_EQ(stored("pref_left_hand"), "absent");
    EXPECT_EQ(stored("pref_audio"), "absent");
    EXPECT_EQ(EventCounter::instance().total(), allBefore);
    EXPECT_EQ(viewsOn(scene_).size(), 1u);
}

// Without the Java side the browser entries do nothing, and they leave the screen and the
// settings as they were.
TEST_F(SettingViewTest, TheBrowserEntriesLeaveTheScreenOpen) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    tap(item(view, "setting_googleplay"));
    tap(item(view, "settings_privacy"));
    EXPECT_EQ(viewsOn(scene_).size(), 1u);
    EXPECT_EQ(stored("pref_left_hand"), "absent");
}

TEST_F(SettingViewTest, ThePrivacyEntryOpensTheShippedPolicyAsAFileAddress) {
    // The address is asked of the class, without opening a screen.
    const std::string address = SettingView::privacyPolicyAddress();
    const std::string scheme = "file://";
    ASSERT_EQ(address.compare(0, scheme.size(), scheme), 0) << address;
    const std::string suffix = "/docs/PRIVACY.md";
    // Checked first because sizes are unsigned: with an address shorter than the suffix, the
    // subtraction below would wrap around to a huge start position.
    ASSERT_GE(address.size(), suffix.size());
    EXPECT_EQ(address.substr(address.size() - suffix.size()), suffix);
    EXPECT_EQ(address.find(".."), std::string::npos) << "the address is resolved: " << address;
    EXPECT_EQ(address.find(' '), std::string::npos) << address;

    // Cutting off the scheme leaves a plain path. It is opened without decoding, so this step
    // relies on an address in which no character had to be percent-encoded.
    std::ifstream policy(address.substr(scheme.size()));
    ASSERT_TRUE(policy.good()) << address;
    std::stringstream text;
    text << policy.rdbuf();
    EXPECT_NE(text.str().find("analytics.log"), std::string::npos) << "the policy names the local log";
}

TEST_F(SettingViewTest, ThePrivacyAddressEncodesAnInstallationPathWithSpaces) {
    testsupport::ScratchDirectory install("setting-view");
    ASSERT_TRUE(install.ok());
    // Two spaces and one letter outside ASCII. Each space must become %20, and é, which is the two
    // bytes C3 A9 in UTF-8, must become %C3%A9.
    const std::string home = install.file("my game é");
    ASSERT_TRUE(engine::FileService::makeDirectories(home + "/resources"));
    // Here docs lies beside resources, not inside it, so the policy has to be found from the
    // parent of the resource directory.
    ASSERT_TRUE(engine::FileService::makeDirectories(home + "/docs"));
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the address is asked for.
    std::ofstream(home + "/docs/PRIVACY.md") << "policy\n";
    engine::FileService& files = engine::FileService::instance();
    // The file service is shared by the whole program. The directories are restored before the
    // checks, so later code finds its resources whatever the checks say.
    const std::vector<std::string> saved = files.resourceDirectories();
    files.setResourceDirectories({home + "/resources"});
    const std::string address = SettingView::privacyPolicyAddress();
    // The second question is asked with a resource directory that does not exist. It also shows
    // that the address is worked out per call, since the one found a moment ago must not come
    // back.
    files.setResourceDirectories({"/nonexistent-resources/"});
    const std::string missing = SettingView::privacyPolicyAddress();
    files.setResourceDirectories(saved);

    EXPECT_EQ(address, "file://" + install.path() + "/my%20game%20%C3%A9/docs/PRIVACY.md");
    EXPECT_EQ(missing, "") << "no policy installed: the entry opens nothing";
}

TEST_F(SettingViewTest, AnInstalledGameOpensThePolicyAmongItsResources) {
    // mkdtemp() replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal. Afterwards it holds the path of the new directory.
    char pattern[] = "/tmp/qm-setting-view-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // An installation: share/quillmere/resources holds the policy; no docs folder beside it.
    const std::string resources = std::string(pattern) + "/share/quillmere/resources";
    // In this arrangement docs lies inside resources, unlike in the test above, so the other place
    // for the policy is exercised.
    ASSERT_TRUE(engine::FileService::makeDirectories(resources + "/docs"));
    std::ofstream(resources + "/docs/PRIVACY.md") << "policy\n";
    engine::FileService& files = engine::FileService::instance();
    const std::vector<std::string> saved = files.resourceDirectories();
    files.setResourceDirectories({resources});
    const std::string address = SettingView::privacyPolicyAddress();
    files.setResourceDirectories(saved);
    // The tree can go before the check because the address is already held as a string and the
    // file is not opened again.
    std::system(("rm -rf '" + std::string(pattern) + "'").c_str());

    EXPECT_EQ(address, "file://" + resources + "/docs/PRIVACY.md");
}

// Each appearance entry opens the customisation screen on its tab, beside the settings screen
// on the game scene; closing it leaves the settings screen open, and nothing is stored or posted.
TEST_F(SettingViewTest, TheAppearanceEntriesOpenTheCustomisationScreenOnTheirTab) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    const int allBefore = EventCounter::instance().total();
    // The position in this array is the tab number: entry 1, pref_card_face, must show list 1 and
    // hide lists 0 and 2.
    const char* const entries[] = {"pref_game_background", "pref_card_face", "pref_card_background"};
    for (int tab = 0; tab < 3; ++tab) {
        tap(item(view, entries[tab]));
        // Searches the direct children of the scene, so a customisation screen hung below the
        // settings screen would not be found.
        std::vector<CustomView*> opened;
        for (Node* child : scene_->children())
            if (CustomView* custom = dynamic_cast<CustomView*>(child))
                opened.push_back(custom);
        ASSERT_EQ(opened.size(), 1u) << entries[tab];
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(opened[0]->list(i)->isVisible(), i == tab) << entries[tab] << " list " << i;
        // A later position in draw order means drawn on top, so the new screen must have the
        // larger index of the two.
        const std::vector<Node*> order = scene_->childrenInDrawOrder();
        EXPECT_GT(std::find(order.begin(), order.end(), opened[0]) - order.begin(),
                  std::find(order.begin(), order.end(), view) - order.begin())
            << "the customisation screen is drawn over the settings screen";
        settle();
        tap(opened[0]->panel()->childByName("closeBtn"));
        // Runs one more frame after the tap, so that the closing has taken effect before the
        // children of the scene are examined.
        director()->step(1.0 / 30.0);
        ASSERT_EQ(viewsOn(scene_).size(), 1u) << "the settings screen stays open";
        // Besides proving that the screen closed, this keeps the rounds apart: one left behind
        // would make the next round count two.
        for (Node* child : scene_->children())
            EXPECT_EQ(dynamic_cast<CustomView*>(child), nullptr) << entries[tab];
    }
    EXPECT_EQ(EventCounter::instance().total(), allBefore);
    EXPECT_EQ(stored("pref_left_hand"), "absent");
}

// When the customisation screen cannot be built the entries open nothing, and a settings screen
// that is on no scene has nowhere to open it.
TEST_F(SettingViewTest, WithoutTheCustomisationLayoutTheEntriesOpenNothing) {
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    engine::FileService& files = engine::FileService::instance();
    const std::vector<std::string> saved = files.resourceDirectories();
    // Swapped only after the settings screen is open, since that screen needs its own layout from
    // the real directories.
    files.setResourceDirectories({"/nonexistent-resources/"});
    tap(item(view, "pref_card_face"));
    // Restored at once, because SettingView::create() further down has to load a layout again.
    files.setResourceDirectories(saved);
    // The settings screen is the only child expected, so this also catches a half-built screen of
    // another type.
    EXPECT_EQ(scene_->children().size(), 1u);
    EXPECT_EQ(viewsOn(scene_).size(), 1u);

    // Created but never added to a scene, so there is no parent on which openCustomView() could
    // place its result.
    SettingView* alone = SettingView::create();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->openCustomView(1), nullptr);
}

TEST_F(SettingViewTest, TouchesFindTheSwitchesOnAPanelShrunkToANarrowScreen) {
    // The size is set before the screen is opened, so that the panel is laid out and scaled for
    // the narrow frame.
    director()->setFrameSize(engine::Size(1000, 2340));
    VisibleRect::reset();
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    // Confirms the premise: at full scale the tap below would not show whether touches are mapped
    // through the panel's scaling.
    ASSERT_LT(view->panel()->scale(), 1.0f);
    tap(view->leftHandSwitch());
    expectSwitch(view->leftHandSwitch(), true, "shrunk panel");
}

// Every language's row titles stay clear of the switch or chevron at the row's end.
TEST_F(SettingViewTest, TextsFitTheirRowsInEveryLanguage) {
    for (const char* language : screenstest::kLanguages) {
        // Set before the screen is created, so that its texts are built in this language. The
        // screen needs no scene, since only sizes and positions are read.
        i18n::I18nManager::getInstance()->setLanguage(language);
        SettingView* view = SettingView::create();
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < SettingView::kRowCount; ++i) {
            Node* row = item(view, SettingView::kRowNames[i]);
            const Rect title = row->childByName("title")->boundingBox();
            // An empty title would fit any row, so a missing translation is ruled out first.
            ASSERT_GT(title.size.width, 0) << language << " " << SettingView::kRowNames[i];
            // The limit is 16 units inside the row, or 16 units before whatever mark the row has.
            // In a row 900 wide the title may reach 884; with a switch starting at 780 it may
            // reach only 764.
            float end = row->contentSize().width - 16;
            for (const char* name : {"lefthandbtn", "audiobtn", "arrow"})
                if (Node* mark = row->childByName(name))
                    end = mark->boundingBox().minX() - 16;
            EXPECT_LE(title.maxX(), end) << language << " " << SettingView::kRowNames[i];
            // Limits the height as well, so a title cannot pass the width check by growing into a
            // tall block.
            EXPECT_LE(title.size.height, row->contentSize().height * 0.7f) << language;
        }
    }
}


namespace screenstest {

// The panel's white card, and the sound switch in its blue "on" picture.
void SettingScreen::checkPicture(View* view, const Frame& frame) {
    EXPECT_GT(frame.brightness(60, 639), 200) << "the panel's white card";
    const Button* sound = view->soundSwitch();
    // Counts pixels strong in blue and weak in red within the area of the switch. White has a high
    // red value and is left out, so the card behind cannot add to the count.
    const int blue = frame.count(sound->convertToWorldSpace(engine::Vec2(0, 0)), sound->contentSize(),
                                 [](const unsigned char* p) { return p[2] > 140 && p[0] < 90; });
    // A count is used instead of one exact pixel, so smoothed edges and small shifts in the
    // picture do not matter. The threshold equals a solid patch of 20 by 20 pixels.
    EXPECT_GT(blue, 400) << "the sound switch shows on";
}

} // namespace screenstest

// The appearance screen's tiles are decoded ahead while the settings screen is open, and what
// no frame took goes when the screens close.
TEST_F(SettingViewTest, TheAppearanceTilesAreDecodedAheadAndDroppedOnClosing) {
    // Asks about each picture by name, so pictures that other screens may have decoded ahead do
    // not disturb the count.
    auto heldAhead = [] {
        int count = 0;
        for (const std::string& picture : CustomView::ownPictures())
            count += engine::PicturesAhead::holds(picture) ? 1 : 0;
        return count;
    };
    const int all = static_cast<int>(CustomView::ownPictures().size());
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(heldAhead(), all) << "every tile waits on the thread or for its screen";
    tap(item(view, "pref_game_background"));
    settle();
    for (Node* child : scene_->children())
        if (CustomView* custom = dynamic_cast<CustomView*>(child))
            tap(custom->panel()->childByName("closeBtn"));
    settle();
    // The settings screen is still open here, so the pictures have to go with the appearance
    // screen and cannot wait for the settings screen to close.
    EXPECT_EQ(heldAhead(), 0) << "the closed appearance screen let go of the tiles it never showed";

    // Closed without opening the appearance screen, the settings screen drops them all.
    tap(view->panel()->childByName("closeBtn"));
    settle();
    // A second opening must ask for the whole set again, although the first set was dropped. The
    // full count also gives the zero at the end its meaning.
    SettingView* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(heldAhead(), all);
    tap(again->panel()->childByName("closeBtn"));
    settle();
    EXPECT_TRUE(viewsOn(scene_).empty());
    EXPECT_EQ(heldAhead(), 0);
}
