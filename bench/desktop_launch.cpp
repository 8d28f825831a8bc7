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
//
// StartToFirstWindow: the same start alone, eleven times, watched through the X server itself
// (no helper program started while the game starts, polled every 2 ms): counters median_ms, the
// median start to the first frame shown, and load_1min, the machine's load average as the runs
// began (the machine may be shared: a figure means little without it).
//
// ReturningStartToFirstWindow: the same for a player who has played before, the usual start: one
// data directory kept over the eleven starts, made by a start before them that deals and closes
// (settings, window place and saved game there to be read, no first start's files written).

#include "desktop/DesktopGame.h"
#include "support/ScratchDirectory.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using desktoptest::DesktopGame;

Display* display() {
    static Display* opened = XOpenDisplay(nullptr);
    return opened;
}

// Whether a window shows anything but black, looking at a coarse grid of its pixels: eight of
// its rows fetched one at a time, so that the X server copies little while the game starts.
bool windowShowsAFrame(Window window) {
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display(), window, &attributes))
        return false;
    const int w = attributes.width, h = attributes.height;
    if (w < 8 || h < 8 || attributes.map_state != IsViewable)
        return false;
    bool drawn = false;
    for (int y = h / 16; y < h && !drawn; y += h / 8) {
        XImage* row = XGetImage(display(), window, 0, y, w, 1, AllPlanes, ZPixmap);
        if (!row)
            return false;
        for (int x = w / 16; x < w && !drawn; x += w / 8)
            drawn = (XGetPixel(row, x, 0) & 0xffffff) != 0;
        XDestroyImage(row);
    }
    return drawn;
}

bool windowShowsAFrame(const DesktopGame& game) {
    return windowShowsAFrame(game.window());
}

// The window below parent (at any depth: a window manager wraps it in its frame) whose
// _NET_WM_PID is pid, or 0.
Window windowOfProcess(Window parent, pid_t pid) {
    static const Atom pidAtom = XInternAtom(display(), "_NET_WM_PID", False);
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display(), parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display(), children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &value) == Success && value) {
            if (items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid)
                found = children[i];
            XFree(value);
        }
        if (!found)
            found = windowOfProcess(children[i], pid);
    }
    if (children)
        XFree(children);
    return found;
}

double loadAverage() {
    std::ifstream load("/proc/loadavg");
    double oneMinute = 0.0;
    load >> oneMinute;
    return oneMinute;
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

// One start to its first frame shown, watched through the X server; the milliseconds, or a
// negative figure (the launcher's log in failure) when no frame came.
double startToFirstWindow(const std::string& dataDir, std::string& failure) {
    const auto launched = std::chrono::steady_clock::now();
    const auto limit = launched + std::chrono::seconds(20);
    DesktopGame game(dataDir, {});
    Window window = 0;
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < limit) {
        if (!window)
            window = windowOfProcess(DefaultRootWindow(display()), game.pid());
        shown = window && windowShowsAFrame(window);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    if (!shown)
        failure = game.log();
    game.waitForWindow(20.0);
    game.requestClose();
    game.waitForExit(20.0);
    return shown ? seconds * 1000.0 : -1.0;
}

// The median of the state's starts, each in a fresh data directory or all in one kept from a
// start before them.
void medianStartToFirstWindow(benchmark::State& state, bool returning) {
    if (!desktoptest::hasDisplay()) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    testsupport::ScratchDirectory kept("desktop");
    std::string failure;
    if (returning) {
        // The first start: the table dealt and saved, the window closed.
        DesktopGame first(kept.path() + "/data", {});
        if (!first.waitForWindow(20.0)) {
            state.SkipWithError(("no window at the first start; launcher log:\n" + first.log()).c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        first.requestClose();
        first.waitForExit(20.0);
    }
    const double load = loadAverage();
    std::vector<double> times;
    for (auto _ : state) {
        testsupport::ScratchDirectory fresh("desktop");
        const double ms = startToFirstWindow((returning ? kept.path() : fresh.path()) + "/data", failure);
        if (ms < 0.0) {
            state.SkipWithError(("no frame shown; launcher log:\n" + failure).c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["load_1min"] = load;
}

void BM_StartToFirstWindow(benchmark::State& state) {
    medianStartToFirstWindow(state, false);
}
BENCHMARK(BM_StartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ReturningStartToFirstWindow(benchmark::State& state) {
    medianStartToFirstWindow(state, true);
}
BENCHMARK(BM_ReturningStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace
