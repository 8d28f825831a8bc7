// Rest window: opens the desktop window and lets it rest, to measure what a resting game costs.
// By default it shows the game itself on a fresh writable directory: the deal, then the table
// at rest with its clock stopped; with --clock one hinted move first starts the game clock, so
// that the score bar's time changes once a second. With --cards it shows a plain engine table
// of 52 cards and a score bar instead (with --clock its time text changes once a second).
//
//   quillmere-rest-window [--seconds N] [--clock] [--cards]
//
// After some seconds of settling it measures N seconds (default 10) of rest and prints the
// process's CPU time over them as a percentage of one core, the frame steps made and the
// frames drawn.

#include "app/GameApplication.h"
#include "control/GameScene.h"
#include "engine/FileService.h"
#include "engine/backends/PlatformView.h"
#include "engine/backends/sdl/WindowView.h"
#include "engine/director/Director.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextWidget.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

using namespace engine;

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The engine table: a background, seven columns of cards, the score bar.
Scene* buildCards(bool clock) {
    Scene* scene = Scene::create();
    if (!scene)
        return nullptr;
    if (ImageNode* bg = ImageNode::create("gameRes/bg_light.png")) {
        bg->setContentSize(Director::instance()->visibleSize());
        scene->addChild(bg);
    }
    for (int card = 0; card < 52; ++card) {
        const std::string file =
            "gameRes/card_" + std::to_string(card % 4) + "_" + std::to_string(11 + card % 3) + ".png";
        ImageNode* view = ImageNode::create(file);
        if (!view)
            continue;
        view->setContentSize(Size(92, 130));
        const int column = card % 7, row = card / 7;
        view->setPosition(12 + column * 100.0f, 900 - row * 40.0f);
        scene->addChild(view);
    }
    scene->addChild(ColorLayer::create(Rgba8(20, 60, 40, 230), 720, 90));
    TextNode* time = TextNode::create("Time 00:00", "Arial", 32);
    if (time) {
        time->setPosition(360, 45);
        scene->addChild(time);
        if (clock) {
            auto seconds = std::make_shared<double>(0.0);
            time->schedule(
                [time, seconds](float dt) {
                    *seconds += dt;
                    const int s = static_cast<int>(*seconds);
                    char text[32];
                    std::snprintf(text, sizeof text, "Time %02d:%02d", s / 60, s % 60);
                    time->setText(text);
                },
                0.5f, "refresh");
        }
    }
    return scene;
}

// Opens the window on the engine table; false when no window opens.
bool openCards(bool clock) {
    View* view = PlatformView::create("Quillmere at rest", 720, 1280);
    if (!view)
        return false;
    Director* director = Director::instance();
    director->setView(view);
    director->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    director->setFrameInterval(1.0 / 30);
    director->runFirstScene(buildCards(clock));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    bool clock = false;
    bool cards = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clock") == 0)
            clock = true;
        else if (std::strcmp(argv[i], "--cards") == 0)
            cards = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
    }
    Director* director = Director::instance();
    std::unique_ptr<GameApplication> game;
    // The game's deal and splash take a few seconds; the engine table none.
    double settle = 1.0;
    if (cards) {
        if (!openCards(clock)) {
            std::fprintf(stderr, "rest-window: no window\n");
            return 1;
        }
    } else {
        std::string directory = (std::filesystem::temp_directory_path() / "quillmere-rest-XXXXXX").string();
        if (!::mkdtemp(directory.data())) {
            std::fprintf(stderr, "rest-window: no writable directory\n");
            return 1;
        }
        game = std::make_unique<GameApplication>(GameApplication::Places{directory + "/", {QM_RESOURCE_DIR}});
        game->initContextAttributes();
        if (!game->onLaunchFinished()) {
            std::fprintf(stderr, "rest-window: the game did not launch\n");
            return 1;
        }
        settle = 6.0;
    }

    // Taken on the main thread when the rest begins.
    double cpuAtStart = 0.0;
    uint64_t stepsAtStart = 0, framesAtStart = 0;
    auto drawnFrames = [director] {
        const WindowView* window = dynamic_cast<WindowView*>(director->view());
        return window && window->renderer() ? window->renderer()->frameNumber() : 0;
    };
    std::thread timer([&] {
        if (game && clock) {
            // A move starts the game clock; its animation is over well before the rest begins.
            std::this_thread::sleep_for(std::chrono::duration<double>(settle - 2.0));
            director->scheduler().runOnMainThread([] {
                if (GameScene* scene = GameScene::getInstance())
                    scene->hint();
            });
            std::this_thread::sleep_for(std::chrono::seconds(2));
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        }
        director->scheduler().runOnMainThread([&] {
            cpuAtStart = processCpuSeconds();
            stepsAtStart = director->frameCount();
            framesAtStart = drawnFrames();
        });
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        director->endLoop();
    });
    const auto start = std::chrono::steady_clock::now();
    director->runLoop();
    timer.join();
    const double cpu = processCpuSeconds() - cpuAtStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - settle;
    const WindowView* window = dynamic_cast<WindowView*>(director->view());
    const Renderer* renderer = window ? window->renderer() : nullptr;
    // What the score bar shows at the end, so that a running clock can be seen to have run.
    std::string shown = "-";
    if (GameScene* scene = GameScene::getInstance())
        if (scene->scoreBar().timeText())
            shown = scene->scoreBar().timeText()->text();
    std::printf("%s at rest for %.1f s%s: cpu %.2f %% of one core, %llu frame steps and %llu frames drawn in the "
                "rest, clock shows %s, renderer %s\n",
                cards ? "engine table" : "game", wall, clock ? " with the clock running" : "", 100.0 * cpu / wall,
                static_cast<unsigned long long>(director->frameCount() - stepsAtStart),
                static_cast<unsigned long long>(drawnFrames() - framesAtStart), shown.c_str(),
                renderer ? renderer->driverName().c_str() : "none");
    director->reset();
    return 0;
}
