// The cases every full screen (statistics, settings, customisation, help) shares: it needs its layout
// file, pops open from nothing, fits a narrow screen, closes only on a release on its close
// button, keeps its title clear of that button in every language, and draws over the table.

#include "full_screens.h"

#include "engine/FileService.h"
#include "engine/actions/ScaleTo.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "screens/VisibleRect.h"
#include "services/i18n/I18nManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using engine::Node;
using engine::Rect;
using screenstest::ScreensTest;

namespace {

template <class Screen>
class FullScreen : public ScreensTest {
protected:
    using View = typename Screen::View;

    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_TRUE(dir_.ok());
    }

    // The screen on the scene, opened to its full size.
    View* open() { return openScreen<View>(); }

    std::vector<View*> viewsOnScene() const { return childrenOf<View>(scene_); }

    testsupport::WritableDirectory dir_;
};

struct ScreenNames {
    template <class Screen>
    static std::string GetName(int) {
        return Screen::kPictureName;
    }
};

using Screens = ::testing::Types<screenstest::StatsScreen, screenstest::SettingScreen, screenstest::CustomScreen,
                                 screenstest::HelpScreen>;
TYPED_TEST_SUITE(FullScreen, Screens, ScreenNames);

TYPED_TEST(FullScreen, WithoutItsLayoutFileNoScreenIsMade) {
    // A screen without its close button would cover the game for good.
    using View = typename TypeParam::View;
    engine::FileService& files = engine::FileService::instance();
    const std::vector<std::string> saved = files.resourceDirectories();
    files.setResourceDirectories({"/nonexistent-resources/"});
    EXPECT_EQ(View::create(), nullptr);
    files.setResourceDirectories(saved);
    EXPECT_NE(View::create(), nullptr);
}

TYPED_TEST(FullScreen, ThePanelPopsOpenWithAnOvershoot) {
    using View = typename TypeParam::View;
    View* view = View::create();
    ASSERT_NE(view, nullptr);
    this->scene_->addChild(view);
    EXPECT_EQ(view->localZOrder(), 1000);
    EXPECT_FLOAT_EQ(view->panel()->scale(), 0.0f);
    float largest = 0.0f;
    for (int i = 0; i < 9; ++i) {
        this->director()->step(0.3 / 9);
        largest = std::max(largest, view->panel()->scale());
    }
    EXPECT_GT(largest, 1.02f);
    EXPECT_FLOAT_EQ(view->panel()->scale(), 1.0f);
}

TYPED_TEST(FullScreen, APanelWiderThanTheScreenOpensToTheScreensWidth) {
    this->director()->setFrameSize(engine::Size(1000, 2340));
    VisibleRect::reset();
    const float visibleWidth = this->director()->visibleSize().width;
    auto* view = this->open();
    ASSERT_NE(view, nullptr);
    ASSERT_LT(visibleWidth, view->panel()->contentSize().width);
    EXPECT_NEAR(view->panel()->scale() * view->panel()->contentSize().width, visibleWidth, 0.01f);
    EXPECT_NEAR(this->middleOf(view->panel()).x, visibleWidth / 2, 0.01f);
}

TYPED_TEST(FullScreen, AResizedScreenFitsTheNewWindowAndStaysCentred) {
    this->director()->setFrameSize(engine::Size(720, 1280));
    auto* view = this->open();
    ASSERT_NE(view, nullptr);
    const float panelWidth = view->panel()->contentSize().width;
    // Wide landscape, square, a window narrower than the panel, and back to the phone's shape;
    // the second size reaches the screen while it is still opening.
    const engine::Size windows[] = {{1920, 1080}, {1000, 1000}, {1000, 2340}, {720, 1280}};
    for (const engine::Size& window : windows) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        if (window.width == 1000 && window.height == 1000) {
            view->dismiss();
            view = this->open();
            ASSERT_NE(view, nullptr);
            view->panel()->setScale(0.5f);
            view->panel()->runAction(engine::ScaleTo::create(0.3f, 1.0f));
        }
        this->director()->setFrameSize(window);
        const engine::Size visible = this->director()->visibleSize();
        EXPECT_EQ(view->contentSize(), visible) << "the backdrop covers the window";
        const float expectedScale = std::min(1.0f, visible.width / panelWidth);
        EXPECT_FLOAT_EQ(view->panel()->scale(), expectedScale);
        const engine::Vec2 middle = this->middleOf(view->panel());
        EXPECT_NEAR(middle.x, visible.width / 2, 0.5f);
        EXPECT_NEAR(middle.y, visible.height / 2, 0.5f);
        // Steps later nothing has moved it again (an opening cut short does not resume).
        this->settle();
        EXPECT_FLOAT_EQ(view->panel()->scale(), expectedScale);
    }
}

TYPED_TEST(FullScreen, OnlyAReleaseOnTheCloseButtonCloses) {
    auto* view = this->open();
    ASSERT_NE(view, nullptr);
    Node* close = view->panel()->childByName("closeBtn");
    ASSERT_NE(close, nullptr);
    const engine::Vec2 onButton = this->middleOf(close);
    ASSERT_TRUE(this->press(onButton));
    this->release(engine::Vec2(onButton.x - 300, onButton.y - 300));
    view->onItemAction(close, engine::TouchEventType::Began);
    view->onItemAction(close, engine::TouchEventType::Moved);
    view->onItemAction(close, engine::TouchEventType::Cancelled);
    // A touch on the backdrop, away from the panel, does not close the screen either.
    this->press(engine::Vec2(4, 4));
    this->release(engine::Vec2(4, 4));
    ASSERT_EQ(this->viewsOnScene().size(), 1u);

    this->tap(close);
    EXPECT_TRUE(this->viewsOnScene().empty());
    this->director()->step(1.0 / 30.0);
}

TYPED_TEST(FullScreen, TheTitleStaysClearOfTheCloseButtonInEveryLanguage) {
    using View = typename TypeParam::View;
    for (const char* language : screenstest::kLanguages) {
        i18n::I18nManager::getInstance()->setLanguage(language);
        View* view = View::create();
        ASSERT_NE(view, nullptr);
        Node* titleBar = view->panel()->childByName("topbg");
        const Rect title = titleBar->childByName("Text_1")->boundingBox();
        const Rect close = view->panel()->childByName("closeBtn")->boundingBox();
        EXPECT_LE(title.maxX() + titleBar->boundingBox().minX(), close.minX())
            << language << " the title runs under the close button";
    }
}

// Draws the screen headless over the table in English and German and checks that the backdrop
// dims the table around the panel, with each screen's own checks. With QUILLMERE_SCREENSHOT_DIR
// set it also writes the pictures there: <name>.png and <name>-de.png, and for a screen with a
// second page <name><suffix>.png and <name>-de<suffix>.png.
TYPED_TEST(FullScreen, DrawsOverTheTableInEnglishAndGerman) {
    using View = typename TypeParam::View;
    // This test opens its own runner; the scene of the fixture goes first.
    engine::Director::instance()->reset();
    TypeParam::preparePicture();
    const char* outDir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
    for (const char* language : {"en", "de"}) {
        engine::Director::instance()->reset();
        VisibleRect::reset();
        engine::HeadlessRunner runner;
        if (!runner.open(720, 1280, 1280.0f))
            GTEST_SKIP() << "no headless renderer";
        i18n::I18nManager::getInstance()->setLanguage(language);
        engine::Scene* scene = screenstest::sceneOverTable();
        ASSERT_NE(scene, nullptr);
        runner.run(scene);
        View* view = View::create();
        ASSERT_NE(view, nullptr);
        scene->addChild(view);
        TypeParam::opened(view);
        runner.stepFrames(15, 1.0 / 30.0);

        screenstest::Frame frame;
        ASSERT_TRUE(runner.readFrame(frame.rgba, frame.width, frame.height));
        ASSERT_EQ(frame.width, 720);
        ASSERT_EQ(frame.height, 1280);
        EXPECT_LT(frame.brightness(4, 639), 80) << "the dimmed table, on the middle row";
        TypeParam::checkPicture(view, frame);
        const std::string stem = std::string(outDir ? outDir : "") + "/" + TypeParam::kPictureName +
                                 (std::string(language) == "en" ? "" : "-de");
        if (outDir) {
            EXPECT_TRUE(runner.screenshot(stem + ".png"));
        }

        const std::string page = TypeParam::turnPage(view);
        if (!page.empty()) {
            runner.step(1.0 / 30.0);
            ASSERT_TRUE(runner.readFrame(frame.rgba, frame.width, frame.height));
            TypeParam::checkPage(view, frame);
            if (outDir) {
                EXPECT_TRUE(runner.screenshot(stem + page + ".png"));
            }
        }
        engine::Director::instance()->reset();
        runner.close();
    }
}

} // namespace
