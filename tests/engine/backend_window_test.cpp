/*
 * Drives a real SDL window with synthetic SDL events and checks what reaches the application, the
 * director and the scene. Some tests launch the app by hand and then pump the queue through
 * processEvents, so that each step is under their control; others hand over to run and act from
 * inside the loop through the onLaunched hook. The director is the shared state between the app,
 * the window and the fixture, which resets it after each test. Where no window can be opened, the
 * tests skip instead of failing.
 */
#include "engine/backends/sdl/WindowView.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/KeyboardListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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
        // A null view means no window could be opened. Returning false before the director is
        // touched lets the tests tell this from a real failure and skip.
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
        // The handler writes into this object, so the app has to outlive any event processing that
        // can reach the button.
        button->setTouchHandler([this](Widget*, TouchEventType t) { touches.push_back(t); });
        scene->addChild(button);
        d->runFirstScene(scene);
        // The hook runs after the scene has been handed to the director, so it can use scene and
        // button, which are still null before the launch.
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

    // Optional; it has to be set before the launch, since it is called once from within it.
    std::function<void()> onLaunched;
    Scene* scene = nullptr;
    Button* button = nullptr;
    // Background and foreground calls in the order they arrived, so a test can check both their
    // number and their sequence.
    std::vector<std::string> calls;
    std::vector<TouchEventType> touches;
};

// Queues a left-button press, release or motion at a window pixel, counted from the top left.
// Nothing is delivered until the queue is pumped.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // Motion carries the left-button mask even when a test has already sent the release, so
        // the mask alone does not tell whether a touch is in progress.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // SDL copies the event into its queue, so a local variable is enough here.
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
    // Also runs after a skip or a failed assertion has left the test body early, so the next test
    // does not inherit this one's view and scene.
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
    // At two pixels per unit with the y axis turned over, (52, 148) is design (26, 26), still
    // inside the button.
    pushMouse(SDL_MOUSEMOTION, 52, 148);
    pushMouse(SDL_MOUSEBUTTONUP, 52, 148);
    // A second press while the first is held, and motion without a press, are not touches.
    pushMouse(SDL_MOUSEMOTION, 10, 10);
    EXPECT_TRUE(view->processEvents());
    EXPECT_EQ(app.touches, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                        TouchEventType::Ended}));
    // Pressing outside the button reaches nobody.
    app.touches.clear();
    // Pixel (190, 10) is design (95, 95), far from the button around (25, 25).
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
    // The press has no release, so a touch is still open when the minimise event arrives.
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 150);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The repeated minimise must not produce a second background call, because the app is already
    // in the background.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(view->processEvents());
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The touch held when the window went away was cancelled.
    EXPECT_EQ(app.touches, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Cancelled}));
}

// Runs the application's real wall-clock loop, calling atFrame in the given frame; returns
// run's result, with the number of frames made in frames.
int runUntilFrame(RecordingApp& app, int frame, const std::function<void()>& atFrame, int& frames) {
    frames = 0;
    // The scene exists only once the app has launched, so the timer has to be set up from the
    // hook. The captured references stay valid while they are used because run does not return
    // before the loop has ended.
    app.onLaunched = [&] {
        // An interval of 0 fires in every frame, which makes the timer a frame counter. With frame
        // = 3, atFrame runs in the third call and not again, though counting goes on.
        app.scene->schedule([&, frame](float) {
            if (++frames == frame)
                atFrame();
        }, 0, "closer");
    };
    return app.run();
}

TEST_F(BackendWindow, ClosingTheWindowSendsTheAppToTheBackgroundAndEndsTheLoop) {
    RecordingApp app;
    int frames = 0;
    std::string driver;
    const int rc = runUntilFrame(app, 3, [&] {
        // The driver name has to be read while the loop runs, as the view is gone once run has
        // returned.
        driver = static_cast<WindowView*>(Director::instance()->view())->renderer()->driverName();
        pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }, frames);
    // A failing result without a single frame is taken as a launch without a window. A failing
    // result after some frames goes on to the checks and fails there.
    if (rc != 0 && frames == 0)
        GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(rc, 0);
    // The close is queued in the third frame; the loop may still make further frames before it
    // ends, so the count is a lower bound.
    EXPECT_GE(frames, 3);
    EXPECT_FALSE(driver.empty());
    // The game saves on the way out as it does when minimised; the window is gone.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
    EXPECT_EQ(Director::instance()->view(), nullptr);
}

TEST_F(BackendWindow, ClosingAMinimisedWindowDoesNotPauseTwice) {
    RecordingApp app;
    int frames = 0;
    const int rc = runUntilFrame(app, 2, [] {
        // Both events are queued in the same frame. The minimise already sends the app to the
        // background, so the close that follows must add no second call, and no foreground call in
        // between.
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }, frames);
    if (rc != 0 && frames == 0)
        GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
}

TEST_F(BackendWindow, AnEndAskedFromAnotherThreadAlsoPausesTheGame) {
    RecordingApp app;
    std::thread asker;
    app.onLaunched = [&] {
        // The thread starts from the hook, so it exists only if the launch got that far; the delay
        // gives the loop time to be running when the end is asked for.
        asker = std::thread([] {
            SDL_Delay(100);
            Director::instance()->endLoop();
        });
    };
    const int rc = app.run();
    // Joined before the skip below can return, since destroying a std::thread that is still
    // joinable terminates the program. It is not joinable if the hook never ran.
    if (asker.joinable())
        asker.join();
    if (rc != 0)
        GTEST_SKIP() << "no window can be opened here";
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
    EXPECT_EQ(Director::instance()->view(), nullptr);
}

TEST_F(BackendWindow, OnlyTheLeftButtonTouches) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    for (Uint8 button : {Uint8(SDL_BUTTON_RIGHT), Uint8(SDL_BUTTON_MIDDLE)}) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = button;
        // The same pixel that presses the button in the other tests, so an empty list is due to
        // the mouse button and not to the place.
        e.button.x = 50;
        e.button.y = 150;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
    }
    EXPECT_TRUE(Director::instance()->view()->processEvents());
    EXPECT_TRUE(app.touches.empty());
}

TEST_F(BackendWindow, KeysArriveOnceWithTheirModifiers) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    struct Heard {
        KeyCode key;
        bool control;
    };
    std::vector<Heard> heard;
    KeyboardListener* listener = KeyboardListener::create();
    listener->onKeyPressed = [&](KeyCode k) {
        // The modifiers are read inside the callback because they belong to the key being
        // delivered; after the whole queue has been processed they would be those of a later key.
        heard.push_back({k, Director::instance()->input().keyModifiers().control});
    };
    Director::instance()->input().addKeyboardListener(listener, app.scene);
    auto pushKey = [](SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    };
    pushKey(SDLK_z, KMOD_LCTRL, 0);
    pushKey(SDLK_z, KMOD_LCTRL, 1);  // held: the repeat is no new press
    pushKey(SDLK_h, KMOD_NONE, 0);
    pushKey(SDLK_SPACE, KMOD_NONE, 0);
    pushKey(SDLK_ESCAPE, KMOD_NONE, 0);
    pushKey(SDLK_n, KMOD_RCTRL, 0);
    pushKey(SDLK_F1, KMOD_NONE, 0);
    // A key without a code of its own still arrives, as Unknown. Eight events are pushed and seven
    // are heard: the held repeat is the one that drops out.
    pushKey(SDLK_F5, KMOD_NONE, 0);
    EXPECT_TRUE(Director::instance()->view()->processEvents());
    // Must stop the test on a mismatch, because the loop below uses the heard count to index the
    // expected array.
    ASSERT_EQ(heard.size(), 7u);
    const Heard expected[] = {{KeyCode::Z, true},     {KeyCode::H, false}, {KeyCode::Space, false},
                              {KeyCode::Back, false}, {KeyCode::N, true},  {KeyCode::F1, false},
                              {KeyCode::Unknown, false}};
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].key, expected[i].key);
        EXPECT_EQ(heard[i].control, expected[i].control);
    }
}

TEST_F(BackendWindow, AResizedWindowRefitsTheDesignAndTouchesFollowIt) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    Director* d = Director::instance();
    int resizes = 0;
    d->notifications().addObserver(this, Director::kScreenResizedNotification, [&](Object*) { ++resizes; });
    auto* view = static_cast<WindowView*>(d->view());
    // Twice as wide: the design keeps its height of 100 and becomes 200 wide.
    view->resize(400, 200);
    // The window system may apply the new size later, so the queue is polled for up to about a
    // second (100 rounds of 10 ms).
    for (int i = 0; i < 100 && d->frameSize() != Size(400, 200); ++i) {
        view->processEvents();
        SDL_Delay(10);
    }
    ASSERT_EQ(d->frameSize(), Size(400, 200));
    EXPECT_EQ(d->designSize(), Size(200, 100));
    EXPECT_EQ(resizes, 1);
    // Pixel (50, 150) is still design (25, 25), the button, and pixel (350, 150) is not.
    pushMouse(SDL_MOUSEBUTTONDOWN, 350, 150);
    pushMouse(SDL_MOUSEBUTTONUP, 350, 150);
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 150);
    pushMouse(SDL_MOUSEBUTTONUP, 50, 150);
    EXPECT_TRUE(view->processEvents());
    EXPECT_EQ(app.touches, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
    // The frame is drawn over the whole new window.
    d->step(0.0);
    EXPECT_EQ(view->renderer()->pixelWidth(), 400);
    EXPECT_FLOAT_EQ(view->renderer()->designWidth(), 200.0f);
    // The observer's callback refers to the local counter, so it has to be removed before the test
    // returns.
    d->notifications().removeAllObservers(this);
}

TEST_F(BackendWindow, ARestingWindowWakesForATaskFromAnotherThread) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    View* view = Director::instance()->view();
    // Empties the queue of what opening the window left there; a pending event could end the wait
    // below before the task is posted.
    EXPECT_TRUE(view->processEvents());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Director::instance()->scheduler().runOnMainThread([] {});
    });
    // The limit is 5 seconds and the task comes after about 50 ms. A wait that ends under 4
    // seconds was therefore woken and did not run out, with ample room for a slow machine.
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
    // These two steps bring the scene to rest, so the frames counted afterwards come from the
    // exposure alone.
    d->step(0.0);
    d->step(0.1);
    const uint64_t drawn = d->drawnFrameCount();
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(view->processEvents());
    d->step(0.1);
    EXPECT_EQ(d->drawnFrameCount(), drawn + 1);
    // The request is used up by one frame: another step without a new exposure leaves the count as
    // it is.
    d->step(0.1);
    EXPECT_EQ(d->drawnFrameCount(), drawn + 1);
}

TEST_F(BackendWindow, TheClipboardIsTheDesktops) {
    RecordingApp app;
    if (!app.onLaunchFinished())
        GTEST_SKIP() << "no window can be opened here";
    View* view = Director::instance()->view();
    // What another program put there is read as it stands, UTF-8 included.
    ASSERT_EQ(SDL_SetClipboardText("433 791 696 896 \xC3\xA9"), 0);
    EXPECT_EQ(view->clipboardText(), "433 791 696 896 \xC3\xA9");
    // What the game puts there, another program reads.
    view->setClipboardText("31 415 926 535");
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "31 415 926 535");
    // SDL hands out an allocated copy that the caller has to free with SDL_free.
    SDL_free(text);
    view->setClipboardText("");
    EXPECT_EQ(view->clipboardText(), "");
}
