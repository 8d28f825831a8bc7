#pragma once

#include "engine/base/Object.h"
#include "engine/director/ContextAttributes.h"
#include "engine/math/Size.h"

#include <string>

namespace engine {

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

protected:
    explicit View(const std::string& name) : name_(name) {}

private:
    std::string name_;
};

} // namespace engine
