#pragma once

#include "engine/render/DisplayConfig.h"

#include <string>
#include <vector>

namespace engine {

class HeadlessView;
class Scene;

// Drives the engine without a window: opens an offscreen view as the director's view, steps
// the director's virtual clock by chosen deltas (each step updates, and draws a frame when
// something on screen changed), injects touches in design coordinates and takes screenshots
// of the last frame drawn.
class HeadlessRunner {
public:
    HeadlessRunner() = default;
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Opens a surface of width x height pixels and makes it the director's view with a design
    // resolution of designHeight (width from the aspect ratio). False when no surface opens.
    bool open(int width, int height, float designHeight, RenderDriver driver = RenderDriver::Automatic);

    // Resizes the surface to width x height pixels, keeping the design height, as when the
    // player resizes the window.
    void resize(int width, int height);

    // Leaves the director without a view.
    void close();

    // The view, or null while closed.
    HeadlessView* view() const { return view_; }

    // Runs a scene (replacing any) and draws its first frame with a step of 0.
    void run(Scene* scene);

    // Advances the virtual clock by dt seconds: one update, and a frame when anything changed.
    void step(double dt);

    // Advances by frames steps of dt each.
    void stepFrames(int frames, double dt);

    // Touch injection in design coordinates (touch id 0); began returns whether it was claimed.
    bool touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    void touchCancelled();

    // A touch that begins and ends at one point.
    void tap(float x, float y);

    // Writes the last frame drawn to a PNG file.
    bool screenshot(const std::string& path) const;

    // The last frame drawn as RGBA pixels, top row first.
    bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;

private:
    HeadlessView* view_ = nullptr;
};

} // namespace engine
