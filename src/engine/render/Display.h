#pragma once

#include "engine/render/DisplayConfig.h"
#include "engine/render/DisplayEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

// A surface the engine draws its frames on, with the input that arrives there: a desktop
// window, or an offscreen one for tests and headless runs. Both go through the same renderer.
class Display {
public:
    // Which kind of display to make.
    enum class Kind { Window, Headless };

    // Makes a display of the given kind, not yet open.
    static std::unique_ptr<Display> create(Kind kind);

    virtual ~Display() = default;

    // Opens the display and its renderer. False (with a message from lastError) on failure.
    virtual bool open(const DisplayConfig& config) = 0;

    // Closes the display; safe to call when it is not open.
    virtual void close() = 0;

    // Whether the display is open.
    virtual bool isOpen() const = 0;

    // Whether this display has no window on screen.
    virtual bool isHeadless() const = 0;

    // Moves the events that arrived since the last call to out, touches in design units. A
    // Resized event ends the batch: the caller applies the new size, then polls for the rest.
    virtual void pollEvents(std::vector<DisplayEvent>& out) = 0;

    // Waits until an event arrives, wake() is called, or seconds pass (for ever when infinite).
    virtual void waitForEvents(double seconds) = 0;

    // Ends the current or next waitForEvents at once. Safe to call from any thread.
    virtual void wake() = 0;

    // The renderer drawing on this display; null while closed.
    virtual Renderer* renderer() = 0;

    // Shows the frame drawn since the last present.
    virtual void present() = 0;

    // Changes the size of the surface in pixels, as when the player resizes the window; a
    // Resized event follows for a window.
    virtual void resize(int width, int height) = 0;

    // What went wrong in the last failed call.
    virtual std::string lastError() const = 0;

    // Switches a window to full screen (the desktop's size) or back; nothing headless.
    virtual void setFullScreen(bool /*fullScreen*/) {}
    virtual bool isFullScreen() const { return false; }

    // Where the window lies now, its windowed place kept while it is full screen; unknown
    // headless or while closed.
    virtual WindowPlace place() const { return WindowPlace(); }

    // The desktop's clipboard as UTF-8 text (empty when it holds no text), and putting text on
    // it; false when it could not be set. A display without one holds no text.
    virtual std::string clipboardText() const { return std::string(); }
    virtual bool setClipboardText(const std::string& /*text*/) { return false; }
};

} // namespace engine
