// The windowed game as a player starts it: the start script, the Java virtual machine, the
// library and its window on the X server of the session (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_desktop_launch).
//
// LaunchToFirstFrame: from starting the launcher to the first frame the window shows (the
// moment the window holds anything but the black it is cleared to), polled from outside.
// Counter peak_rss_MB: the process's peak resident memory (the kernel's VmHWM, the whole
// process with the virtual machine) after a game has been played with the mouse for a while:
// stock clicks and drags across the table.

#include "desktop/DesktopGame.h"
#include "support/ScratchDirectory.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using desktoptest::DesktopGame;

// Whether the window shows anything but black, looking at a coarse grid of its pixels.
bool windowShowsAFrame(const DesktopGame& game) {
    int w = 0, h = 0;
    if (!game.window() || !game.windowSize(w, h) || w < 8 || h < 8)
        return false;
    static Display* display = XOpenDisplay(nullptr);
    XImage* image = XGetImage(display, game.window(), 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool drawn = false;
    for (int y = h / 16; y < h && !drawn; y += h / 8)
        for (int x = w / 16; x < w && !drawn; x += w / 8)
            drawn = (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return drawn;
}

// The process's peak resident memory in MB, from /proc; 0 when unreadable.
double peakResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (!desktoptest::hasDisplay()) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        testsupport::ScratchDirectory scratch("desktop");
        const auto start = std::chrono::steady_clock::now();
        DesktopGame game(scratch.path() + "/data", {});
        const bool shown = game.waitForWindow(20.0) &&
                           desktoptest::waitUntil([&] { return windowShowsAFrame(game); }, 20.0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown) {
            state.SkipWithError(("no frame shown; launcher log:\n" + game.log()).c_str());
            return;
        }
        state.SetIterationTime(seconds);

        // Play for a while with the mouse: the stock in the top corner, and drags from the
        // tableau to the foundations and back across the table.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int w = 0, h = 0;
        game.windowSize(w, h);
        for (int i = 0; i < 24; ++i) {
            game.click(w * 9 / 10, h / 7);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            game.drag(w * (1 + i % 7) / 8, h * 2 / 5, w / 4, h / 7);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        peak = std::max(peak, peakResidentMegabytes(game.pid()));
        game.requestClose();
        game.waitForExit(20.0);
    }
    state.counters["peak_rss_MB"] = peak;
}

BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
