/*
 * Drives the shared director through resolution changes, hand-made steps and whole loops, then
 * checks what it reports. The fixture supplies the director and a running scene_. The views here
 * stand in for a window, so a loop lasts as many event rounds as a test grants: runLoop() returns
 * once processEvents() answers false or an end was requested. Views, callbacks and the application
 * keep counters and logs that are read after the step or loop has returned.
 */
#include "EngineTest.h"

#include "engine/actions/CallBack.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Application.h"
#include "engine/director/View.h"
#include "engine/scene/ColorLayer.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class DirectorTest : public EngineTest {};

// A view that records its frames and closes after a given number of event rounds.
class CountingView : public View {
public:
    explicit CountingView(int rounds) : View("test"), rounds_(rounds) {}
    Size frameSize() const override { return Size(1080, 2340); }
    // The count is tested before it drops: with 3 rounds the calls see 3, 2 and 1 and answer true,
    // and the fourth sees 0 and closes the view.
    bool processEvents() override { return rounds_-- > 0; }
    // Its next event round is always ready.
    void waitForEvents(double) override {}
    void render(Scene* scene) override {
        ++frames;
        lastScene = scene;
    }
    int frames = 0;
    Scene* lastScene = nullptr;

private:
    int rounds_;
};

// A view that runs a script, one function per event round, and closes when it runs out.
class ScriptedView : public View {
public:
    explicit ScriptedView(std::vector<std::function<void()>> rounds)
        : View("script"), rounds_(std::move(rounds)) {}
    Size frameSize() const override { return Size(720, 1280); }
    // Runs the round's function before answering, so what it changes on the director already
    // counts for the step of the same round.
    bool processEvents() override {
        if (next_ >= rounds_.size())
            return false;
        rounds_[next_++]();
        return true;
    }
    void render(Scene*) override {}
    // Its next round is always ready.
    void waitForEvents(double) override {}

private:
    std::vector<std::function<void()>> rounds_;
    size_t next_ = 0;
};

// Attributes that differ from the defaults in every field.
const ContextAttributes kAppAttributes{5, 6, 5, 0, 16, 0, 4};

class TestApplication : public Application {
public:
    explicit TestApplication(bool launchSucceeds) : succeeds_(launchSucceeds) {}
    void initContextAttributes() override {
        log.push_back("attributes");
        View::setContextAttributes(kAppAttributes);
    }
    bool onLaunchFinished() override {
        log.push_back("launched");
        return succeeds_;
    }
    void onEnteredBackground() override { log.push_back("background"); }
    void onEnteringForeground() override { log.push_back("foreground"); }
    std::vector<std::string> log;

private:
    bool succeeds_;
};

} // namespace

// The height stays 1280 and the width follows the screen's shape: 1080 x 2340 gives 1280 * 1080 /
// 2340 = 590.8, rounded up to 591, while 720 x 1280 fits exactly. The requested width of 720 is no
// lower bound.
TEST_F(DirectorTest, FixedHeightKeepsTheHeightAndRoundsTheWidthUp) {
    struct Case {
        float screenWidth, screenHeight;
        float designWidth;
    } cases[] = {
        {1080, 2340, 591}, {720, 1280, 720}, {1440, 2560, 720}, {1080, 1920, 720},
        {1536, 2048, 960}, {1242, 2688, 592}, {2340, 1080, 2774},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
        director()->setFrameSize(Size(c.screenWidth, c.screenHeight));
        director()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
        EXPECT_EQ(director()->designSize(), Size(c.designWidth, 1280));
        EXPECT_EQ(director()->visibleSize(), Size(c.designWidth, 1280));
        EXPECT_FLOAT_EQ(director()->scaleY(), c.screenHeight / 1280.0f);
        EXPECT_EQ(director()->visibleOrigin(), Vec2(0, 0));
    }
}

// The resolution is set once, and each later frame size has to refit the design by itself. 612 x
// 1088 gives a width of 720, the base from which the first case's 1280 counts as a change.
TEST_F(DirectorTest, ANewFrameSizeRefitsTheDesignAndAnnouncesAChangedOne) {
    int posts = 0;
    director()->notifications().addObserver(this, Director::kScreenResizedNotification,
                                            [&](Object*) { ++posts; });
    director()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    // The first frame size is where the game starts, not a change.
    director()->setFrameSize(Size(612, 1088));
    EXPECT_EQ(posts, 0);
    struct Case {
        float screenWidth, screenHeight, designWidth;
        int posts;
    } cases[] = {
        {1000, 1000, 1280, 1},  // square: wider design
        {2000, 2000, 1280, 1},  // same shape, larger: the design is unchanged, no post
        {1920, 1080, 2276, 2},  // wide landscape
        {360, 640, 720, 3},     // the smallest portrait window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
        director()->setFrameSize(Size(c.screenWidth, c.screenHeight));
        EXPECT_EQ(director()->designSize(), Size(c.designWidth, 1280));
        EXPECT_EQ(director()->visibleSize(), Size(c.designWidth, 1280));
        EXPECT_FLOAT_EQ(director()->scaleY(), c.screenHeight / 1280.0f);
        EXPECT_EQ(posts, c.posts);
    }
    // The observer writes to the local posts, so it must be gone before that variable is.
    director()->notifications().removeAllObservers(this);
}

TEST_F(DirectorTest, ScreenPixelsMapToDesignUnitsWithYUp) {
    director()->setFrameSize(Size(1080, 2340));
    director()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    const Vec2 top = director()->screenToDesign(Vec2(0, 0));
    EXPECT_NEAR(top.y, 1280.0f, 1e-3);
    const Vec2 centre = director()->screenToDesign(Vec2(540, 1170));
    // Both axes use the height's scale: 540 * 1280 / 2340 = 295.38. Going by the rounded width
    // would give 540 * 591 / 1080 = 295.5, outside the tolerance.
    EXPECT_NEAR(centre.x, 540 * 1280.0f / 2340, 1e-3);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3);
}

TEST_F(DirectorTest, TheSafeAreaIsTheVisibleAreaLessItsInsets) {
    director()->setFrameSize(Size(1080, 2340));
    director()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    // The second inset comes off the top and the fourth off the bottom, in design units: 1280 - 40
    // = 1240 and 0 + 20 = 20. The sides are zero, so the width stays 591.
    director()->setSafeAreaInsets({0, 40, 0, 20});
    const Rect safe = director()->safeAreaRect();
    EXPECT_EQ(safe.minY(), 20);
    EXPECT_EQ(safe.maxY(), 1240);
    EXPECT_EQ(safe.size.width, 591);
}

TEST_F(DirectorTest, AFrameStepRunsTheQueueThenSchedulesThenActionsThenDrainsThePool) {
    std::vector<std::string> log;
    Node* n = Node::create();
    scene_->addChild(n);
    // Action, schedule and queue are registered in the reverse of the order they must run in, so
    // following registration order would fail.
    n->runAction(CallBack::create([&] { log.push_back("action"); }));
    n->schedule([&](float) { log.push_back("schedule"); }, 0.0f, "s");
    // The node made here belongs to nobody but the autorelease pool, so an empty pool after the
    // step shows that it was drained after the queue ran.
    director()->scheduler().runOnMainThread([&] {
        log.push_back("queue");
        Node::create();
    });
    director()->step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "schedule", "action"}));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(director()->frameCount(), 1u);
    EXPECT_NEAR(director()->totalTime(), 0.1, 1e-12);
}

TEST_F(DirectorTest, AReplacedSceneChangesAtTheNextStep) {
    Scene* next = Scene::create();
    director()->replaceScene(next);
    EXPECT_EQ(director()->runningScene(), scene_);
    EXPECT_TRUE(scene_->isRunning());
    // Without this reference the switch could destroy the old scene and the checks below would
    // read freed memory. The count of 1 afterwards is this reference, so the director holds none
    // any more.
    scene_->retain();
    director()->step(0.0);
    EXPECT_EQ(director()->runningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene_->isRunning());
    EXPECT_EQ(scene_->referenceCount(), 1);
    scene_->release();
}

TEST_F(DirectorTest, TheViewDrawsWhatChangedAndTheLoopEndsWhenItCloses) {
    CountingView* view = new CountingView(3);
    director()->setView(view);
    // The director holds its own reference from setView() on, so the view pointer stays usable
    // after this release.
    view->release();
    EXPECT_EQ(director()->frameSize(), Size(1080, 2340));
    director()->setFrameInterval(0.001);
    director()->runLoop();
    // Three steps; the scene did not change after the first, so the view kept that frame.
    EXPECT_EQ(director()->frameCount(), 3u);
    EXPECT_EQ(view->frames, 1);
    EXPECT_EQ(director()->drawnFrameCount(), 1u);
    EXPECT_EQ(view->lastScene, scene_);

    // Stopping holds back the loop, not step(): a step made by hand still draws the changed scene,
    // which is the second frame.
    director()->stopDrawing();
    scene_->addChild(ColorLayer::create(Rgba8(255, 0, 0, 255), 10, 10));
    director()->step(0.1);
    EXPECT_EQ(view->frames, 2);
    EXPECT_FALSE(director()->isAnimating());
    director()->startDrawing();
    EXPECT_TRUE(director()->isAnimating());
}

TEST_F(DirectorTest, TheWallClockLoopMakesNoStepsWhileDrawingIsStopped) {
    director()->setFrameInterval(0.001);
    director()->stopDrawing();
    ScriptedView* view = new ScriptedView({[] {}, [] {}, [] {}});
    director()->setView(view);
    view->release();
    // Three event rounds pass, yet neither the frame count nor the clock moves: the loop keeps
    // taking events but makes no step.
    director()->runLoop();
    EXPECT_EQ(director()->frameCount(), 0u);
    EXPECT_EQ(director()->totalTime(), 0.0);
}

TEST_F(DirectorTest, StartDrawingLeavesTheStoppedTimeOutOfTheNextDelta) {
    static constexpr double kStopped = 0.25;
    director()->setFrameInterval(0.001);
    std::vector<double> deltas;
    scene_->schedule([&](float dt) { deltas.push_back(dt); }, 0.0f, "deltas");
    ScriptedView* view = new ScriptedView({
        [] {},
        [] { director()->stopDrawing(); },
        [] { std::this_thread::sleep_for(std::chrono::duration<double>(kStopped)); },
        [] { director()->startDrawing(); },
        [] {},
    });
    director()->setView(view);
    view->release();
    director()->runLoop();
    // Rounds one, four and five make steps; round four is the first after the restart.
    ASSERT_EQ(director()->frameCount(), 3u);
    ASSERT_EQ(deltas.size(), 3u);
    // deltas[1] belongs to round four. With the sleep counted in, it would be at least 0.25; the
    // bound of 0.125 leaves room for slow scheduling.
    EXPECT_LT(deltas[1], kStopped / 2);
    EXPECT_LT(director()->totalTime(), kStopped / 2);
}

TEST_F(DirectorTest, AnEndSentBeforeTheLoopStartsIsKept) {
    CountingView* view = new CountingView(3);
    director()->setView(view);
    view->release();
    director()->setFrameInterval(0.001);
    director()->endLoop();
    // The earlier end is used up here, before the view is asked for events: all 3 rounds are left
    // for the next loop, which makes 3 steps.
    director()->runLoop();
    EXPECT_EQ(director()->frameCount(), 0u);
    director()->runLoop();
    EXPECT_EQ(director()->frameCount(), 3u);
}

TEST_F(DirectorTest, TheApplicationRunsItsEntryPointsInOrder) {
    // The attributes are static state of View that outlives this test, so they are kept here and
    // put back after each application has run.
    const ContextAttributes defaults = View::contextAttributes();
    {
        TestApplication app(true);
        EXPECT_EQ(Application::instance(), &app);
        EXPECT_EQ(app.run(), 0);
        // Leaving the loop is the last trip to the background.
        EXPECT_EQ(app.log, (std::vector<std::string>{"attributes", "launched", "background"}));
        // Repeated calls are absorbed. The application is in the background after the loop, so the
        // first enterForeground() logs and the second does not; the background pair behaves the
        // same way.
        app.enterForeground();
        app.enterForeground();
        app.enterBackground();
        app.enterBackground();
        EXPECT_EQ(app.log, (std::vector<std::string>{"attributes", "launched", "background", "foreground",
                                                     "background"}));
    }
    EXPECT_EQ(Application::instance(), nullptr);
    // The attributes the application asked for are the ones the next view is created with.
    const ContextAttributes& taken = View::contextAttributes();
    EXPECT_EQ(taken.redBits, kAppAttributes.redBits);
    EXPECT_EQ(taken.greenBits, kAppAttributes.greenBits);
    EXPECT_EQ(taken.blueBits, kAppAttributes.blueBits);
    EXPECT_EQ(taken.alphaBits, kAppAttributes.alphaBits);
    EXPECT_EQ(taken.depthBits, kAppAttributes.depthBits);
    EXPECT_EQ(taken.stencilBits, kAppAttributes.stencilBits);
    EXPECT_EQ(taken.multisampleCount, kAppAttributes.multisampleCount);
    View::setContextAttributes(defaults);

    TestApplication failing(false);
    EXPECT_EQ(failing.run(), 1);
    View::setContextAttributes(defaults);
}
