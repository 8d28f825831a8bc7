// The windowed game as a player starts it: the start script, the Java virtual machine, the
// library and its window on the X server of the session (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_desktop_launch).
//
// LaunchToFirstFrame: from starting the launcher to the first frame the window shows (the
// moment the window holds anything but the black it is cleared to), polled from outside.
// Counter peak_rss_MB: the process's peak resident memory (the kernel's VmHWM, the whole
// process with the virtual machine) after the appearance screen has been opened on its table
// backgrounds and its card backs and closed, and a game has then been played with the mouse
// for a while: stock clicks and drags across the table. Counter start_rss_MB: the resident
// memory once the table is dealt, before anything is touched. Counter threads: the process's
// threads after the play.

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

// One field of the process's status in MB ("VmHWM:", its peak resident memory, or "VmRSS:",
// now; "Threads:" gives the count / 1024), from /proc; 0 when unreadable.
double residentMegabytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
    return 0.0;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (!desktoptest::hasDisplay()) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    double peak = 0.0;
    double dealt = 0.0;
    double threads = 0.0;
    for (auto _ : state) {
        testsupport::ScratchDirectory scratch("desktop");
        const auto launched = std::chrono::steady_clock::now();
        DesktopGame game(scratch.path() + "/data", {});
        const bool shown = game.waitForWindow(20.0) &&
                           desktoptest::waitUntil([&] { return windowShowsAFrame(game); }, 20.0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
        if (!shown) {
            state.SkipWithError(("no frame shown; launcher log:\n" + game.log()).c_str());
            return;
        }
        state.SetIterationTime(seconds);

        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        dealt = std::max(dealt, residentMegabytes(game.pid(), "VmRSS:"));
        int w = 0, h = 0;
        game.windowSize(w, h);
        // The appearance screen through the settings (positions on the 720 x 1280 design):
        // settings in the bottom menu, table backgrounds, the card backs tab, then both closed.
        auto at = [&](int x, int y) { game.click(w * x / 720, h * y / 1280); };
        at(215, 1200);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        at(360, 590);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        at(570, 325);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.key("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.key("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Play for a while with the mouse: the stock in the top corner, and drags from the
        // tableau to the foundations and back across the table.
        for (int i = 0; i < 24; ++i) {
            game.click(w * 9 / 10, h / 7);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            game.drag(w * (1 + i % 7) / 8, h * 2 / 5, w / 4, h / 7);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        peak = std::max(peak, residentMegabytes(game.pid(), "VmHWM:"));
        threads = std::max(threads, residentMegabytes(game.pid(), "Threads:") * 1024.0);
        game.requestClose();
        game.waitForExit(20.0);
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["start_rss_MB"] = dealt;
    state.counters["threads"] = threads;
}

BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
