#pragma once

#include "engine/director/View.h"
#include "engine/render/DisplayConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Display;
class Renderer;

// The view of headless runs: an offscreen surface of a fixed pixel size (OpenGL on Mesa where
// available, the software renderer otherwise). Nothing arrives by itself: the runner steps
// the director's virtual clock and injects touches. The last frame drawn stays readable, so a
// screenshot shows exactly what the step drew.
class HeadlessView : public View {
public:
    // Opens an offscreen surface named config.title; null (with a line on stderr) when it cannot be opened.
    static HeadlessView* create(const DisplayConfig& config);

    ~HeadlessView() override;

    Size frameSize() const override;
    bool processEvents() override { return true; }
    void render(Scene* scene) override;

    // Writes the last frame drawn to a PNG file; false when nothing was drawn or the file
    // cannot be written.
    bool saveScreenshot(const std::string& path) const;

    // The last frame drawn as RGBA pixels, top row first; false when nothing was drawn.
    bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;

    // The renderer drawing the surface.
    Renderer* renderer() const;
    Renderer* rendererForNextFrame() override;

    // Gives the surface a new pixel size, as a resized window gets, and hands it to the
    // director (which posts its resize notification when the design size changes).
    void resize(int width, int height);

    // The renderer driver in use ("opengl" or "software").
    std::string driverName() const;

private:
    // Gives the renderer the design size the director maps the pixels to.
    void syncDesignSize();
    explicit HeadlessView(const std::string& name);
    bool init(const DisplayConfig& config);

    std::unique_ptr<Display> display_;
    bool drawn_ = false;
};

} // namespace engine
