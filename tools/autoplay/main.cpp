// Autoplay: starts the real game headless on a fresh writable directory, taps the hint entry
// until the game is won (the first game of a fresh installation is a deal the hint rule
// wins), accepts the automatic-finish offer when it comes, and writes numbered screenshots of
// the splash, the dealt table, the middle of the game, the offer, the finish and the win panel.
// Exits 0 when the game was won.
//
//   quillmere-autoplay [--shots <dir>] [--data <dir>] [--stop-after <hints>] [--report] [--figures] [--screens] [--size <w>x<h>] [--language <xx>]
//
//   --shots <dir>        where the pictures go (default: autoplay-shots)
//   --data <dir>         the writable directory (default: a new temporary one, removed after)
//   --stop-after <n>     play n hints, print the table's line, then wait to be killed
//   --report             start on the directory's saved game, print the table's line, exit
//   --size <w>x<h>       the headless view's pixels (default 720x1280; 1600x900 is a landscape
//                        window)
//   --language <xx>      the texts' language (default: the device's)
//   --figures            also print the start-up times (from QM_LAUNCH_NS, the launcher's
//                        CLOCK_REALTIME in nanoseconds, else from main), the times of the
//                        frames drawn while the splash fades and the cards are dealt, the
//                        bottom menu slides, the game is played, the win panel counts up and
//                        the cards fall (median, 99th percentile and largest, on the wall clock
//                        and in the main thread's CPU time), and the peak resident memory
//   --screens            with --figures, also open and close the statistics, the settings and
//                        the appearance screen before the game is played, timed as a phase of
//                        their own (the appearance screen's tiles raise the peak memory)
//
// Run headless: SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy quillmere-autoplay

#include "Autoplay.h"

#include "control/GameScene.h"
#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/platform/ProcessMemory.h"
#include "model/STable.h"
#include "screens/BaseView.h"
#include "services/i18n/I18nManager.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "support/RunFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    std::string shots = "autoplay-shots";
    std::string data;
    int stopAfter = -1;
    bool report = false;
    bool figures = false;
    bool screens = false;
    int width = 720;
    int height = 1280;
    std::string language;
};

int64_t g_launchNanos = 0;

// Milliseconds from the launch to a wall-clock time in nanoseconds.
double sinceLaunch(int64_t nanos) {
    return (nanos - g_launchNanos) / 1e6;
}

// The process's resident memory now as "anonymous + file-backed" megabytes, from
// /proc/self/status (file-backed is mostly shared libraries: the GL driver, SDL, fonts).
std::string residentNow() {
    std::string text;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long anon = 0, file = 0;
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "RssAnon: %ld", &anon);
            std::sscanf(line, "RssFile: %ld", &file);
        }
        std::fclose(f);
        char out[96];
        std::snprintf(out, sizeof out, "%.1f MB anonymous + %.1f MB file-backed", anon / 1024.0, file / 1024.0);
        text = out;
    }
    return text;
}

// Median, 99th percentile and largest of frame times in milliseconds, as "median ..., p99 ...,
// max ...".
std::string spread(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    char text[96];
    std::snprintf(text, sizeof text, "median %.2f ms, p99 %.2f ms, max %.2f ms", ms[ms.size() / 2],
                  runfigures::percentile(ms, 0.99), ms.back());
    return text;
}

// The frame times of a phase, on the wall clock and in the main thread's CPU time, as one figure.
void printFrameTimes(const char* what, const Autoplay::FrameTimes& times) {
    if (times.wall.empty())
        return;
    std::printf("figure: frame time while %s: %s (main thread CPU: %s) over %zu frames\n", what,
                spread(times.wall).c_str(), spread(times.cpu).c_str(), times.wall.size());
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--shots" && hasValue)
            options.shots = argv[++i];
        else if (arg == "--data" && hasValue)
            options.data = argv[++i];
        else if (arg == "--stop-after" && hasValue)
            options.stopAfter = std::atoi(argv[++i]);
        else if (arg == "--report")
            options.report = true;
        else if (arg == "--figures")
            options.figures = true;
        else if (arg == "--screens")
            options.screens = true;
        else if (arg == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2)
            ++i;
        else if (arg == "--language" && hasValue)
            options.language = argv[++i];
        else
            return false;
    }
    return true;
}

// The shot number n called name in the shots directory.
std::string shotPath(const Options& options, int n, const char* name) {
    char file[64];
    std::snprintf(file, sizeof file, "%02d_%s.png", n, name);
    return (std::filesystem::path(options.shots) / file).string();
}

void shoot(const Autoplay& play, const Options& options, int n, const char* name) {
    const std::string path = shotPath(options, n, name);
    std::printf("%s %s\n", play.screenshot(path) ? "wrote" : "could not write", path.c_str());
}

// Opens the screen that tapping entry opens, lets it pop open, and returns it (null when none
// came up).
BaseView* openScreen(Autoplay& play, engine::Node* entry) {
    if (!entry)
        return nullptr;
    play.tapNode(entry);
    play.advance(0.5);
    return BaseView::topmostOn(engine::Director::instance()->runningScene());
}

// Closes a screen by its close button and lets what is under it show again.
void closeScreen(Autoplay& play, BaseView* screen) {
    if (engine::Node* close = screen ? Autoplay::find(screen, "closeBtn") : nullptr) {
        play.tapNode(close);
        play.advance(0.5);
    }
}

// Opens and closes the screens of the bottom menu a player opens most: the statistics, and
// the settings with the appearance screen from them.
void openAndCloseScreens(Autoplay& play) {
    GameScene* game = Autoplay::scene();
    closeScreen(play, openScreen(play, game->bottomMenu().entry(BottomMenu::Stats)));
    BaseView* settings = openScreen(play, game->bottomMenu().entry(BottomMenu::Settings));
    if (!settings)
        return;
    closeScreen(play, openScreen(play, Autoplay::find(settings, "pref_game_background")));
    closeScreen(play, settings);
}

// Plays the game to its end; 0 when it was won.
int playGame(Autoplay& play, const Options& options) {
    std::filesystem::create_directories(options.shots);
    shoot(play, options, 1, "splash");
    if (options.figures)
        play.startFrameTimes();
    if (!play.waitForTable()) {
        std::printf("the table did not come up\n");
        return 1;
    }
    if (options.figures)
        printFrameTimes("the splash fades and the cards are dealt", play.stopFrameTimes());
    std::printf("table dealt: %s\n", Autoplay::tableLine().c_str());
    if (options.figures)
        std::printf("figure: launch to GameStarted: %.1f ms\n", sinceLaunch(play.firstStartedAt()));
    shoot(play, options, 2, "dealt");
    if (options.figures) {
        GameScene* game = Autoplay::scene();
        play.startFrameTimes();
        for (int slide = 0; slide < 2; ++slide) {
            play.tapNode(game->effectsViewNode());
            play.advance(0.3);
        }
        printFrameTimes("the bottom menu slides", play.stopFrameTimes());
    }
    if (options.figures && options.screens) {
        play.startFrameTimes();
        openAndCloseScreens(play);
        printFrameTimes("the statistics, the settings and the appearance screen open and close", play.stopFrameTimes());
    }

    if (options.figures)
        play.startFrameTimes();
    const Autoplay::Ending ending = play.playToWin(
        1000,
        [&](int hints) {
            if (hints == 30)
                shoot(play, options, 3, "middle");
            if (options.stopAfter == hints) {
                std::printf("stopped after %d hints: %s\n", hints, Autoplay::tableLine().c_str());
                std::fflush(stdout);
                for (;;)
                    ::pause();
            }
        },
        [&] {
            std::printf("finish offered after %d moves: %s\n", play.counts().moves, Autoplay::tableLine().c_str());
            shoot(play, options, 4, "offer");
        },
        [&] { shoot(play, options, 5, "finish"); });
    if (options.figures)
        printFrameTimes("the game is played by hints and finished", play.stopFrameTimes());
    if (ending != Autoplay::Ending::Won) {
        std::printf("not won (%s): %s\n",
                    ending == Autoplay::Ending::NoPath ? "no path left" : ending == Autoplay::Ending::TooLong ? "too long" : "no table",
                    Autoplay::tableLine().c_str());
        return 1;
    }
    // The win panel counts up, blinks and the cards fall.
    if (options.figures)
        play.startFrameTimes();
    play.advance(1.0);
    if (options.figures)
        printFrameTimes("the win panel counts up", play.stopFrameTimes());
    play.advance(1.5);
    shoot(play, options, 6, "win");
    if (options.figures) {
        play.startFrameTimes();
        play.advance(3.0);
        printFrameTimes("the cards fall", play.stopFrameTimes());
    }
    Stats stats;
    GameScene* game = Autoplay::scene();
    const bool drawThree = game && game->session().table() && game->session().table()->isDrawThree();
    JSONStorage::loadOrCreateStats(drawThree, stats);
    std::printf("won: %s; GameWon posted %d time(s); statistics: %d played, %d won\n", Autoplay::tableLine().c_str(),
                play.counts().won, stats.getGamesPlayed(), stats.getGamesWon());
    return play.counts().won == 1 && stats.getGamesWon() == 1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    g_launchNanos = Autoplay::wallNanos();
    // As the game's window process: a picture decoded once leaves no hole in the heap.
    engine::ProcessMemory::keepLargeBlocksApart();
    if (const char* launched = std::getenv("QM_LAUNCH_NS"))
        g_launchNanos = std::strtoll(launched, nullptr, 10);
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: quillmere-autoplay [--shots <dir>] [--data <dir>] [--stop-after <hints>] [--report] [--figures] [--screens] [--size <w>x<h>] [--language <xx>]\n");
        return 2;
    }
    std::string temporary;
    if (options.data.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-autoplay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a writable directory\n");
            return 2;
        }
        temporary = options.data = pattern;
    }
    int result = 1;
    {
        if (!options.language.empty())
            i18n::I18nManager::getInstance()->setLanguage(options.language);
        Autoplay play(options.data, options.width, options.height);
        if (!play.launch()) {
            std::fprintf(stderr, "the game could not start headless\n");
            return 1;
        }
        if (options.figures)
            std::printf("figure: launch to the first drawn frame: %.1f ms (resident: %s)\n",
                        sinceLaunch(Autoplay::wallNanos()), residentNow().c_str());
        if (options.report) {
            result = play.waitForTable() ? 0 : 1;
            std::printf("%s\n", Autoplay::tableLine().c_str());
        } else {
            result = playGame(play, options);
        }
    }
    if (!temporary.empty())
        std::filesystem::remove_all(temporary);
    if (options.figures) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("figure: peak resident memory: %.1f MB (at the end: %s)\n", usage.ru_maxrss / 1024.0,
                    residentNow().c_str());
    }
    return result;
}
