#pragma once

#include "engine/base/Object.h"
#include "engine/director/ContextAttributes.h"
#include "engine/math/Size.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace engine {

class Renderer;
class Scene;

// The surface the director draws on: a window on the desktop, an off-screen surface in the
// headless runner. A backend derives from it; the director retains the one it is given.
class View : public Object {
public:
    // The attributes the next view will be created with (set before creating one).
    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& contextAttributes();

    // The view's name (the window title).
    const std::string& name() const { return name_; }

    // The size of the surface in pixels.
    virtual Size frameSize() const = 0;

    // Handles the platform's pending events, feeding touches and keys to the director's input
    // dispatcher; returns false when the view has been closed and the loop should end.
    virtual bool processEvents() = 0;

    // Draws the scene (may be null: clear the surface) and shows the frame.
    virtual void render(Scene* scene) = 0;

    // The renderer the next frame draws with, its design size set as that frame sets it, so
    // that what it is asked to make ahead is made for that frame; null for a view without one.
    virtual Renderer* rendererForNextFrame() { return nullptr; }

    // Waits until the platform has an event for processEvents, wake() is called, or seconds
    // pass (for ever when infinite). The base sees no platform events: it waits for wake() or
    // the time. The director's loop rests here between frames with nothing to do.
    virtual void waitForEvents(double seconds);

    // Ends the current or the next waitForEvents at once. Safe to call from any thread.
    virtual void wake();

    // The text on the clipboard, and putting text there. A window uses the desktop's
    // clipboard; the base keeps a clipboard of this process alone (headless runs and tests).
    virtual std::string clipboardText() const { return clipboard_; }
    virtual void setClipboardText(const std::string& text) { clipboard_ = text; }

protected:
    explicit View(const std::string& name) : name_(name) {}

private:
    std::string name_;
    std::string clipboard_;
    std::mutex wakeMutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;
};

} // namespace engine
