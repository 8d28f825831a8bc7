#pragma once

#include "engine/render/Display.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

// The display over an SDL window: creates the window and its renderer (OpenGL first, the
// software renderer when OpenGL is missing or refused or the machine has no graphics device;
// headless, the software renderer unless OpenGL is asked for), turns the mouse into one touch,
// and reports minimise, restore and close. A partial frame of the software renderer is
// presented as its renewed part only. The headless display shares this code on SDL's
// offscreen video driver.
class SdlDisplay : public Display {
public:
    // A window display; headless selects the offscreen video driver and a hidden window.
    explicit SdlDisplay(bool headless = false);
    ~SdlDisplay() override;

    bool open(const DisplayConfig& config) override;
    void close() override;
    bool isOpen() const override { return window_ != nullptr; }
    bool isHeadless() const override { return headless_; }
    void pollEvents(std::vector<DisplayEvent>& out) override;
    void waitForEvents(double seconds) override;
    void wake() override;
    Renderer* renderer() override { return renderer_.get(); }
    void present() override;
    void resize(int width, int height) override;
    std::string lastError() const override { return error_; }
    void setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override;
    WindowPlace place() const override;
    std::string clipboardText() const override;
    bool setClipboardText(const std::string& text) override;

    // The window size config asks for on a screen whose usable area is usableWidth x
    // usableHeight: a share of the screen height when screenHeightShare is set, and never more
    // than 92 % of either side (shrunk keeping the shape).
    static void windowSizeOnScreen(const DisplayConfig& config, int usableWidth, int usableHeight,
                                   int& width, int& height);

    // Translates one SDL event into display events (exposed for tests of the mouse mapping).
    void translate(const SDL_Event& event, std::vector<DisplayEvent>& out);

private:
    bool createRenderer(RenderDriver driver, bool vsync);
    // Puts the frame drawn on the screen: the renewed part of a partial software frame only.
    void presentFrame();
    void setIcon(const std::string& path);
    void toDesign(int windowX, int windowY, float& x, float& y) const;
    // Notes the window's position and size while it is not full screen.
    void noteWindowedPlace();

    bool headless_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
    bool mouseDown_ = false;
    bool minimised_ = false;
    // The window was asked to be mapped without waiting, and SDL is yet to mark it shown.
    bool showPending_ = false;
    // The window's last place when not full screen.
    WindowPlace windowed_;
};

} // namespace engine
