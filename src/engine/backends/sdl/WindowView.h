#pragma once

#include "engine/director/View.h"
#include "engine/render/DisplayConfig.h"

#include <memory>
#include <string>

namespace engine {

class Display;
class Renderer;

// The desktop view: an SDL window drawn with OpenGL (the software renderer when OpenGL is
// missing). The mouse is one touch; minimising and restoring the window reach the
// application's background and foreground entry points; closing it ends the frame loop.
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

    // The renderer drawing the window.
    Renderer* renderer() const;

private:
    explicit WindowView(const std::string& name);
    bool init(const DisplayConfig& config);
    void syncDesignSize();

    std::unique_ptr<Display> display_;
    bool background_ = false;
};

} // namespace engine
