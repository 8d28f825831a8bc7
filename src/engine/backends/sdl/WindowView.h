#pragma once

#include "engine/director/View.h"
#include "engine/render/DisplayConfig.h"
#include "engine/render/DisplayEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Display;
class Renderer;

// The desktop view: an SDL window drawn with OpenGL (the software renderer when OpenGL is
// missing). The left mouse button is one touch (other buttons do nothing); keys arrive with
// their modifiers; minimising and restoring the window reach the application's background and
// foreground entry points; resizing it gives the director the new frame size; closing it ends
// the frame loop (Application::run then sends the application to the background).
class WindowView : public View {
public:
    // Opens a window titled config.title; null (with a line on stderr) when no window can be
    // opened.
    static WindowView* create(const DisplayConfig& config);

    ~WindowView() override;

    Size frameSize() const override;
    bool processEvents() override;
    void render(Scene* scene) override;
    void waitForEvents(double seconds) override;
    void wake() override;
    std::string clipboardText() const override;
    void setClipboardText(const std::string& text) override;

    // The renderer drawing the window.
    Renderer* renderer() const;
    Renderer* rendererForNextFrame() override;

    // Resizes the window to width x height pixels, as the player would; the Resized event
    // reaches the director with the next events.
    void resize(int width, int height);

private:
    explicit WindowView(const std::string& name);
    bool init(const DisplayConfig& config);
    void syncDesignSize();
    void enterBackground();
    // Handles one batch of events; returns whether the loop goes on (false once a close came).
    bool handle(const std::vector<DisplayEvent>& events, bool keepRunning);

    std::unique_ptr<Display> display_;
};

} // namespace engine
