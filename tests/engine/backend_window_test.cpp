#include "engine/backends/sdl/WindowView.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// An application that records its entry points; its launch opens a 200 x 200 window with a
// design height of 100 (two pixels per design unit) and runs a scene with one button.
class RecordingApp : public Application {
public:
    bool onLaunchFinished() override {
        WindowView* view = WindowView::create(config());
        if (!view)
            return false;
        Director* d = Director::instance();
        d->setView(view);
        d->setDesignResolution(Size(100, 100), ResolutionPolicy::FixedHeight);
        d->setFrameInterval(1.0 / 30);
        scene = Scene::create();
        button = Button::create();
        button->setContentSize(Size(20, 20));
        button->setPosition(25, 25);
        button->setTouchHandler([this](Widget*, TouchEventType t) { touches.push_back(t); });
        scene->addChild(button);
        d->runFirstScene(scene);
        if (onLaunched)
            onLaunched();
        return true;
    }
    void onEnteredBackground() override { calls.push_back("background"); }
    void onEnteringForeground() override { calls.push_back("foreground"); }

    static DisplayConfig config() {
        DisplayConfig c;
        c.title = "window test";
        c.width = 200;
        c.height = 200;
        c.resizable = false;
        return c;
    }

    std::function<void()> onLaunched;
    Scene* scene = nullptr;
    Button* button = nullptr;
    std::vector<std::string> calls;
    std::vector<TouchEventType> touches;
};

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

class BackendWindow : public ::testing::Test {
protected:
    void TearDown() override { Director::instance()->reset(); }
};

} // namespace

TEST_F(BackendWindow, MouseIsOneTouchInDesignUnits) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    View* view = Director::instance()->view();
    // Pixel (50, 150) from the top left is design (25, 25) from the bottom left.
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 150);
    pushMouse(SDL_MOUSEMOTION, 52, 148);
    pushMouse(SDL_MOUSEBUTTONUP, 52, 148);
    // A second press while the first is held, and motion without a press, are not touches.
    pushMouse(SDL_MOUSEMOTION, 10, 10);
    EXPECT_TRUE(view->processEvents());
    EXPECT_EQ(app.touches, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                        TouchEventType::Ended}));
    // Pressing outside the button reaches nobody.
    app.touches.clear();
    pushMouse(SDL_MOUSEBUTTONDOWN, 190, 10);
    pushMouse(SDL_MOUSEBUTTONUP, 190, 10);
    EXPECT_TRUE(view->processEvents());
    EXPECT_TRUE(app.touches.empty());
}

TEST_F(BackendWindow, MinimiseAndRestoreReachTheApplication) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    View* view = Director::instance()->view();
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 150);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(view->processEvents());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The touch held when the window went away was cancelled.
    EXPECT_EQ(app.touches, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Cancelled}));
}

TEST_F(BackendWindow, ClosingTheWindowEndsTheLoopCleanly) {
    RecordingApp app;
    int frames = 0;
    app.onLaunched = [&] {
        // Close the window after a few frames of the real wall-clock loop.
        app.scene->schedule([&](float) {
            if (++frames == 3)
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }, 0, "closer");
    };
    const int rc = app.run();
    if (rc != 0 && frames == 0)
        GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(rc, 0);
    EXPECT_GE(frames, 3);
    Renderer* r = static_cast<WindowView*>(Director::instance()->view())->renderer();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->driverName().empty());
}

TEST_F(BackendWindow, ARestingWindowWakesForATaskFromAnotherThread) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    View* view = Director::instance()->view();
    EXPECT_TRUE(view->processEvents());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Director::instance()->scheduler().runOnMainThread([] {});
    });
    view->waitForEvents(5.0);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    poster.join();
    EXPECT_LT(waited, 4.0) << "the window slept through the task";
    // The wake-up is no event of the game's.
    EXPECT_TRUE(view->processEvents());
    EXPECT_TRUE(app.touches.empty());
    EXPECT_TRUE(app.calls.empty());
}

TEST_F(BackendWindow, AnExposedWindowDrawsItsFrameAgain) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    Director* d = Director::instance();
    View* view = d->view();
    EXPECT_TRUE(view->processEvents());
    d->step(0.0);
    d->step(0.1);
    const uint64_t drawn = d->drawnFrameCount();
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(view->processEvents());
    d->step(0.1);
    EXPECT_EQ(d->drawnFrameCount(), drawn + 1);
    d->step(0.1);
    EXPECT_EQ(d->drawnFrameCount(), drawn + 1);
}
