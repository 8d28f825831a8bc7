// One frame step of the engine with a table's worth of animated nodes: 52 nodes, each running a
// move and a rotation and carrying a function scheduled every frame.

#include "engine/actions/Delay.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/RotateTo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FrameStep52Nodes(benchmark::State& state) {
    engine::Director* director = engine::Director::instance();
    director->reset();
    director->setDesignResolution(engine::Size(720, 1280), engine::ResolutionPolicy::FixedHeight);
    engine::Scene* scene = engine::Scene::create();
    director->runFirstScene(scene);
    long calls = 0;
    for (int i = 0; i < 52; ++i) {
        engine::Node* card = engine::Node::create();
        card->setContentSize(engine::Size(90, 135));
        card->setPosition(10.0f * i, 20.0f);
        scene->addChild(card, i);
        // Long enough never to finish while the benchmark runs.
        card->runAction(engine::MoveTo::create(1e6f, engine::Vec2(700, 1200)));
        card->runAction(engine::RotateTo::create(1e6f, 85.0f, 180.0f));
        card->schedule([&calls](float) { ++calls; }, 0.0f, "tick");
    }
    director->step(0.0);
    for (auto _ : state)
        director->step(1.0 / 30.0);
    benchmark::DoNotOptimize(calls);
    state.counters["nodes"] = 52;
    director->reset();
}
BENCHMARK(BM_FrameStep52Nodes)->Unit(benchmark::kMicrosecond);

// The same table with the deal's composite actions instead: a wait, then an eased move and turn
// running together, on every card.
void BM_FrameStep52NodesComposite(benchmark::State& state) {
    engine::Director* director = engine::Director::instance();
    director->reset();
    director->setDesignResolution(engine::Size(720, 1280), engine::ResolutionPolicy::FixedHeight);
    engine::Scene* scene = engine::Scene::create();
    director->runFirstScene(scene);
    long calls = 0;
    for (int i = 0; i < 52; ++i) {
        engine::Node* card = engine::Node::create();
        card->setContentSize(engine::Size(90, 135));
        scene->addChild(card, i);
        card->runAction(engine::Sequence::create(
            engine::Delay::create(0.01f * i),
            engine::EaseExponentialIn::create(engine::Spawn::create(
                engine::MoveTo::create(1e6f, engine::Vec2(700, 1200)), engine::RotateTo::create(1e6f, 0.0f, 90.0f)))));
        card->schedule([&calls](float) { ++calls; }, 0.0f, "tick");
    }
    director->step(1.0);
    for (auto _ : state)
        director->step(1.0 / 30.0);
    benchmark::DoNotOptimize(calls);
    director->reset();
}
BENCHMARK(BM_FrameStep52NodesComposite)->Unit(benchmark::kMicrosecond);

} // namespace
