// Rest window: opens the desktop window on a table of 52 cards with a score bar and lets it
// rest, to measure what a resting game costs. With --clock the bar's time text changes once a
// second from a refresh every half second, as a running game clock does.
//
//   quillmere-rest-window [--seconds N] [--clock]
//
// After one second of settling it measures N seconds (default 10) of rest and prints the
// process's CPU time over them as a percentage of one core, the frame steps made and the
// frames drawn.

#include "engine/FileService.h"
#include "engine/backends/PlatformView.h"
#include "engine/backends/sdl/WindowView.h"
#include "engine/director/Director.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>
#include <string>
#include <thread>

using namespace engine;

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The table: a background, seven columns and four foundations of cards, the score bar.
Scene* buildTable(bool clock) {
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

} // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    bool clock = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clock") == 0)
            clock = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
    }
    FileService::instance().addResourceDirectory(QM_RESOURCE_DIR);
    View* view = PlatformView::create("Quillmere at rest", 720, 1280);
    if (!view) {
        std::fprintf(stderr, "rest-window: no window\n");
        return 1;
    }
    Director* director = Director::instance();
    director->setView(view);
    director->setDesignResolution(Size(720, 1280), ResolutionPolicy::FixedHeight);
    director->setFrameInterval(1.0 / 30);
    director->runFirstScene(buildTable(clock));

    std::atomic<double> cpuAtStart{0.0};
    std::atomic<uint64_t> stepsAtStart{0};
    std::thread timer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpuAtStart = processCpuSeconds();
        stepsAtStart = director->frameCount();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        director->endLoop();
    });
    const auto start = std::chrono::steady_clock::now();
    director->runLoop();
    timer.join();
    const double cpu = processCpuSeconds() - cpuAtStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - 1.0;
    Renderer* renderer = static_cast<WindowView*>(director->view())->renderer();
    std::printf(
        "rest of %.1f s%s: cpu %.2f %% of one core, %llu steps (%llu in the rest), %llu frames drawn, renderer %s\n",
        wall, clock ? " with the clock running" : "", 100.0 * cpu / wall,
        static_cast<unsigned long long>(director->frameCount()),
        static_cast<unsigned long long>(director->frameCount() - stepsAtStart),
        static_cast<unsigned long long>(renderer ? renderer->frameNumber() : 0),
        renderer ? renderer->driverName().c_str() : "none");
    director->reset();
    return 0;
}
