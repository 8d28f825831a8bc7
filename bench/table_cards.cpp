// The table's card views and mover: a frame of the win effect with all 52 cards falling and
// turning, headless at 720 x 1280 on each renderer driver; one complete move on the main thread
// (with its save and its event posts); and the resident memory of the headless table.

#include "engine/FileService.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Spawn.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/nodes/ImageNode.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "session/GameEvent.h"
#include "session/GameTimer.h"
#include "storage/CustomConfig.h"
#include "storage/SettingsManager.h"
#include "table/CardView.h"
#include "table/Mover.h"
#include "table/SLayout.h"
#include "table/TableHost.h"
#include "table/TableState.h"
#include "table/TableViews.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

struct QuietHost : TableHost {
    void showCtrlMenu() override {}
    void updateMenu() override {}
    void onDealFinished() override {}
    void showWinMenu() override {}
    void hideWinView() override {}
};

// Counts the events a statistics listener would see.
struct CountingListener : GameEventListener {
    void onEventReceived(SEvent) override { ++events; }
    long events = 0;
};

// Wall-clock durations of single runs of the timed step, reported as median and 99th
// percentile counters in milliseconds.
class StepTimes {
public:
    void start() { begun = std::chrono::steady_clock::now(); }
    void stop() { samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count()); }
    void report(benchmark::State& state) {
        if (samples.empty())
            return;
        std::sort(samples.begin(), samples.end());
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }

private:
    std::chrono::steady_clock::time_point begun;
    std::vector<double> samples;
};

// A value of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            kib = std::atof(line + std::strlen(key) + 1);
    std::fclose(f);
    return kib / 1024.0;
}

// A private writable directory for the saved table, removed at the end.
struct PrivateDirectory {
    PrivateDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
        engine::FileService::instance().setWritableDirectory(path);
        engine::UserSettings::instance().reload();
    }
    ~PrivateDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The table as the game shows it: background, 52 views and the stock spot on a running scene.
struct Table {
    explicit Table(engine::Scene* scene) {
        layout.initLayout(kWidth, kHeight);
        if (engine::ImageNode* back = engine::ImageNode::create(CustomConfig::getCurrentGameBg())) {
            back->setAnchorPoint(engine::Vec2(0, 0));
            back->setContentSize(engine::Size(kWidth, kHeight));
            scene->addChild(back);
        }
        effects = engine::Node::create();
        effects->setContentSize(engine::Size(kWidth, kHeight));
        scene->addChild(effects);
        std::srand(7);
        table.reset();
        table.init();
        timer.stop();
        timer.setTime(0);
        state.session = &session;
        state.layout = &layout;
        state.effectsView = effects;
        state.scene = scene;
        state.mover = &mover;
        state.host = &host;
        state.settings = &settings;
        views.create();
    }

    // Hands the session a fresh table and returns it.
    static STable& publishedTable(GameSession& session) {
        session.publish(new STable());
        return *session.table();
    }

    SLayout layout;
    GameSession session;
    STable& table = publishedTable(session);
    GameTimer& timer = session.timer();
    SettingsManager settings;
    TableState state;
    QuietHost host;
    Mover mover{state, host};
    TableViews views{state};
    engine::Node* effects = nullptr;
};

// Starts every card falling, tilting and turning over at once, for long enough that the
// benchmark's frames all show 52 moving cards.
void startWinEffect(Table& t) {
    for (int v = 0; v < TableState::kCardCount; ++v) {
        CardView* view = t.state.cardViews[v];
        view->stopAllActions();
        view->setPosition(40.0f + 12.0f * v, 1100.0f);
        view->setRotationX(0.0f);
        view->runAction(engine::Spawn::create(engine::MoveBy::create(20.0f, engine::Vec2(0, -900)),
                                              engine::RotateTo::create(20.0f, 85.0f, 0.0f)));
        t.mover.flipCard(v, false, 20.0f, 0.0f);
    }
}

void BM_WinEffectFrame(benchmark::State& state) {
    PrivateDirectory dir;
    const engine::RenderDriver driver = state.range(0) == 0 ? engine::RenderDriver::OpenGL : engine::RenderDriver::Software;
    engine::HeadlessRunner runner;
    if (!runner.open(kWidth, kHeight, kHeight, driver)) {
        state.SkipWithError("renderer driver not available");
        return;
    }
    {
        engine::Scene* scene = engine::Scene::create();
        Table table(scene);
        runner.run(scene);
        startWinEffect(table);
        int frames = 0;
        StepTimes times;
        for (auto _ : state) {
            // 20 seconds of effect at 30 frames a second; start again before the cards land.
            if (++frames == 500) {
                state.PauseTiming();
                startWinEffect(table);
                frames = 0;
                state.ResumeTiming();
            }
            times.start();
            runner.step(1.0 / 30.0);
            times.stop();
        }
        times.report(state);
        engine::Director::instance()->reset();
    }
    GameEvent::destroy();
    runner.close();
}
BENCHMARK(BM_WinEffectFrame)->Arg(0)->Arg(1)->ArgName("software")->Unit(benchmark::kMillisecond)->UseRealTime();

// One complete move: a card between two tableau piles and back, each with its save of a
// table with up to 150 moves of history and its MoveMade post. No frames are drawn.
void BM_MoveWithSaveAndEvents(benchmark::State& state) {
    PrivateDirectory dir;
    engine::Director* director = engine::Director::instance();
    director->reset();
    director->setDesignResolution(engine::Size(kWidth, kHeight), engine::ResolutionPolicy::FixedHeight);
    engine::Scene* scene = engine::Scene::create();
    director->runFirstScene(scene);
    {
        Table t(scene);
        // Every card in the stock but one, face up alone on the first tableau pile.
        t.table.reset();
        Deck one;
        t.table.getGameDeck()->takeFromFirst(1, one);
        t.table.getDeck(4)->putFirst(one);
        t.table.getDeck(4)->setOpenCardsCount(1);
        t.mover.restoreTableState();
        CountingListener listener;
        GameEvent::addListener(&listener, {MoveMade, GameWon});
        bool there = false;
        StepTimes times;
        for (auto _ : state) {
            times.start();
            t.mover.move(there ? new SMove(5, 0, 4) : new SMove(4, 0, 5));
            times.stop();
            there = !there;
            if (t.table.getHistory().size() >= 150) {
                state.PauseTiming();
                t.table.clearHistory();
                state.ResumeTiming();
            }
        }
        times.report(state);
        state.counters["events"] = static_cast<double>(listener.events);
        GameEvent::destroy();
        director->reset();
    }
}
BENCHMARK(BM_MoveWithSaveAndEvents)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Resident memory of the headless table: after the view opens, after the table with its 52
// views is built and drawn, and the peak (MiB).
void BM_TableResidentMemory(benchmark::State& state) {
    PrivateDirectory dir;
    const engine::RenderDriver driver = state.range(0) == 0 ? engine::RenderDriver::OpenGL : engine::RenderDriver::Software;
    for (auto _ : state) {
        engine::HeadlessRunner runner;
        const double before = statusMiB("VmRSS");
        if (!runner.open(kWidth, kHeight, kHeight, driver)) {
            state.SkipWithError("renderer driver not available");
            return;
        }
        engine::Scene* empty = engine::Scene::create();
        runner.run(empty);
        const double opened = statusMiB("VmRSS");
        engine::Scene* scene = engine::Scene::create();
        {
            Table table(scene);
            runner.run(scene);
            runner.step(1.0 / 30.0);
            state.counters["rss_start_MiB"] = before;
            state.counters["rss_view_open_MiB"] = opened;
            state.counters["rss_table_MiB"] = statusMiB("VmRSS");
            state.counters["rss_peak_MiB"] = statusMiB("VmHWM");
            engine::Director::instance()->reset();
        }
        GameEvent::destroy();
        runner.close();
    }
}
BENCHMARK(BM_TableResidentMemory)->Arg(0)->Arg(1)->ArgName("software")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
