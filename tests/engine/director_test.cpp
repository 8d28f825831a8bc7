#include "EngineTest.h"

#include "engine/actions/CallBack.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Application.h"
#include "engine/director/View.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class DirectorTest : public EngineTest {};

// A view that records its frames and closes after a given number of event rounds.
class CountingView : public View {
public:
    explicit CountingView(int rounds) : View("test"), rounds_(rounds) {}
    Size frameSize() const override { return Size(1080, 2340); }
    bool processEvents() override { return rounds_-- > 0; }
    void render(Scene* scene) override {
        ++frames;
        lastScene = scene;
    }
    int frames = 0;
    Scene* lastScene = nullptr;

private:
    int rounds_;
};

class TestApplication : public Application {
public:
    explicit TestApplication(bool launchSucceeds) : succeeds_(launchSucceeds) {}
    void initContextAttributes() override { log.push_back("attributes"); }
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

TEST_F(DirectorTest, ScreenPixelsMapToDesignUnitsWithYUp) {
    director()->setFrameSize(Size(1080, 2340));
    director()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    const Vec2 top = director()->screenToDesign(Vec2(0, 0));
    EXPECT_NEAR(top.y, 1280.0f, 1e-3);
    const Vec2 centre = director()->screenToDesign(Vec2(540, 1170));
    EXPECT_NEAR(centre.x, 540 * 1280.0f / 2340, 1e-3);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3);
}

TEST_F(DirectorTest, TheSafeAreaIsTheVisibleAreaLessItsInsets) {
    director()->setFrameSize(Size(1080, 2340));
    director()->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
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
    n->runAction(CallBack::create([&] { log.push_back("action"); }));
    n->schedule([&](float) { log.push_back("schedule"); }, 0.0f, "s");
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
    scene_->retain();
    director()->step(0.0);
    EXPECT_EQ(director()->runningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene_->isRunning());
    EXPECT_EQ(scene_->referenceCount(), 1);
    scene_->release();
}

TEST_F(DirectorTest, TheViewDrawsEveryStepAndTheLoopEndsWhenItCloses) {
    CountingView* view = new CountingView(3);
    director()->setView(view);
    view->release();
    EXPECT_EQ(director()->frameSize(), Size(1080, 2340));
    director()->setFrameInterval(0.001);
    director()->runLoop();
    EXPECT_EQ(view->frames, 3);
    EXPECT_EQ(view->lastScene, scene_);

    director()->stopDrawing();
    director()->step(0.1);
    EXPECT_EQ(view->frames, 4);
    EXPECT_FALSE(director()->isAnimating());
    director()->startDrawing();
    EXPECT_TRUE(director()->isAnimating());
}

TEST_F(DirectorTest, TheApplicationRunsItsEntryPointsInOrder) {
    {
        TestApplication app(true);
        EXPECT_EQ(Application::instance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.log, (std::vector<std::string>{"attributes", "launched"}));
    }
    EXPECT_EQ(Application::instance(), nullptr);
    TestApplication failing(false);
    EXPECT_EQ(failing.run(), 1);

    View::setContextAttributes({8, 8, 8, 8, 24, 8, 0});
    EXPECT_EQ(View::contextAttributes().depthBits, 24);
}
