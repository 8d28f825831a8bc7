// What a minute of play and a resting game cost in the desktop window, as a player starts it:
// the start script, the Java virtual machine and the library, on the X server of the session,
// played through that server's mouse. Run it under Xvfb, with a window manager when one is
// installed (scripts/setup.sh installs Openbox; without one the window is bare):
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" sh -c 'command -v openbox >/dev/null && { openbox & sleep 1; }; build/bench/bench_desktop_play'
//
// ScriptedMinute: after the deal, 60 clicks on the stock and 60 on the top card of the waste,
// one every half second in turn (a draw, a recycle when the stock is empty, a move of the
// waste's card where one fits, otherwise its shake). Counters: cpu_s, the process's CPU seconds
// (user and system) over that minute; peak_rss_MB, its peak resident memory (VmHWM) at the end.
//
// IdleWithClockRunning: after one click on the stock (a move starts the game clock), the
// table rests for 20 seconds while the clock's text changes once a second. Counter
// cpu_percent: the process's CPU time over the rest as a percentage of one core.

#include "desktop/DesktopGame.h"
#include "desktop/TableGeometry.h"
#include "engine/FileService.h"
#include "support/ScratchDirectory.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using desktoptest::DesktopGame;

constexpr int kWaste = 11;
constexpr int kStock = 12;

// The process's CPU time so far in seconds (user and system, from /proc); -1 when unreadable.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1.0;
    // The fields after the command name, which is in parentheses and may hold spaces.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            user = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) {
            system = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's peak resident memory in MB, from /proc; 0 when unreadable.
double peakResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

// The game started in its default window on a fresh data directory, dealt and ready for clicks;
// false (with the reason in the benchmark) when it did not come up.
bool startDealt(benchmark::State& state, DesktopGame& game, const std::string& data) {
    if (!game.waitForWindow(20.0) ||
        !desktoptest::waitUntil([&] { return std::filesystem::exists(data + "/tbl.dc"); }, 20.0)) {
        state.SkipWithError(("the game did not come up; launcher log:\n" + game.log()).c_str());
        return false;
    }
    // The splash fades and the cards are dealt.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    return true;
}

// The middle of a pile's spot (the top card of the stock or the waste) in window pixels.
void pilePixel(const DesktopGame& game, int pile, int& x, int& y) {
    // The layout is read from the game's resources, as the game reads it.
    engine::FileService::instance().setResourceDirectories({QM_RESOURCE_DIR});
    const SLayout layout = desktoptest::tableGeometry(game);
    game.designToPixel(layout.deckLoc[pile].x, layout.deckLoc[pile].y, x, y);
}

// Runs measure on the game started in its default window on a fresh data directory and dealt,
// then closes it; skips the benchmark without an X display or when the game does not come up.
void measureDealtGame(benchmark::State& state, const std::function<void(DesktopGame&)>& measure) {
    if (!desktoptest::hasDisplay()) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        testsupport::ScratchDirectory scratch("desktop");
        const std::string data = scratch.path() + "/data";
        DesktopGame game(data, {});
        if (!startDealt(state, game, data))
            return;
        measure(game);
        game.requestClose();
        game.waitForExit(20.0);
    }
}

void BM_ScriptedMinute(benchmark::State& state) {
    measureDealtGame(state, [&state](DesktopGame& game) {
        int stockX = 0, stockY = 0, wasteX = 0, wasteY = 0;
        pilePixel(game, kStock, stockX, stockY);
        pilePixel(game, kWaste, wasteX, wasteY);
        const double before = cpuSeconds(game.pid());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 120; ++i) {
            if (i % 2 == 0)
                game.click(stockX, stockY);
            else
                game.click(wasteX, wasteY);
            std::this_thread::sleep_until(start + std::chrono::milliseconds(500 * (i + 1)));
        }
        const double cpu = cpuSeconds(game.pid()) - before;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["cpu_s"] = cpu;
        state.counters["peak_rss_MB"] = peakResidentMegabytes(game.pid());
    });
}
BENCHMARK(BM_ScriptedMinute)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleWithClockRunning(benchmark::State& state) {
    measureDealtGame(state, [&state](DesktopGame& game) {
        int x = 0, y = 0;
        pilePixel(game, kStock, x, y);
        game.click(x, y);
        // The card lands and the clock runs.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double before = cpuSeconds(game.pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds(game.pid()) - before) / wall;
    });
}
BENCHMARK(BM_IdleWithClockRunning)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
