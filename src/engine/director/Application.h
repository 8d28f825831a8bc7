#pragma once

namespace engine {

// The base of a game's application object, which the platform drives through four entry
// points. Exactly one exists at a time; the platform creates it and calls run().
class Application {
public:
    // The running application, or null.
    static Application* instance();

    virtual ~Application();

    // Called before the drawing surface is created: set View::setContextAttributes here.
    // Does nothing in the base.
    virtual void initContextAttributes() {}

    // Called once the platform has started: create the view if needed, set the screen geometry
    // and run the first scene. False aborts the start.
    virtual bool onLaunchFinished() = 0;

    // Called when the app has gone to the background.
    virtual void onEnteredBackground() = 0;

    // Called when the app is about to come back to the foreground.
    virtual void onEnteringForeground() = 0;

    // Starts the application: initContextAttributes, onLaunchFinished, then the director's
    // wall-clock loop until the view closes or Director::endLoop is called. Leaving is the last
    // trip to the background: enterBackground runs (so the game saves), then the view is let
    // go, which takes the window off the screen. Returns 0, or the launch failure status
    // (1 unless onLaunchFinished set another) when the launch failed.
    int run();

    // The status of run when no view could be made: a launcher can then offer something else.
    static constexpr int kNoViewStatus = 3;

    // What a platform calls when the app goes to the background or comes back: each calls its
    // entry point only on a change, so a window minimised twice or closed while minimised
    // pauses the game once.
    void enterBackground();
    void enterForeground();

    // Whether the app is in the background.
    bool isInBackground() const { return background_; }

protected:
    Application();

    // The status run returns when onLaunchFinished fails (kNoViewStatus when it failed for want
    // of a view); 1 unless set.
    void setLaunchFailureStatus(int status) { launchFailureStatus_ = status; }

private:
    bool background_ = false;
    int launchFailureStatus_ = 1;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

} // namespace engine
