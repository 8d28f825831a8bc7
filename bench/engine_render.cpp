// Frame cost of a full table on the headless backends: 52 card-sized pictures with rotation,
// 20 text labels and a draw node of 60 rounded polygons with outlines, at 720 x 1280, on
// OpenGL and on the software renderer. Each iteration steps the director once (update and
// draw) and waits for the GPU to finish the frame: a whole frame, a frame in which one card
// moves (only its old and new places are drawn again on OpenGL), and a step at rest.

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/headless/HeadlessView.h"
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Builds one fixed table scene and times how long the engine takes to step it under a given
// driver. tableScene puts together the backdrop, the spots shaped by roundedRect, the cards
// sharing cardPicture's one texture, and the labels. frame opens a runner first, then builds the
// scene, draws one untimed frame and runs the timed loop. The benchmarks differ only in the driver
// and the Change they pass. They all go through the Director singleton, so each run resets it at
// its end.
Texture* cardPicture() {
    const int w = 100, h = 150;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four bytes a pixel, rows packed without padding: x = 2, y = 1 starts at byte (100 +
            // 2) * 4 = 408.
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p[0] = border ? 0 : 250;
            // Stays within 200 to 249, so the cast to a byte loses nothing.
            p[1] = border ? 0 : static_cast<unsigned char>(200 + (x + y) % 50);
            p[2] = border ? 0 : 240;
            p[3] = 255;
        }
    return TextureCache::instance().addPixels("bench:card", w, h, px.data());
}

// Returns 44 points, 11 for each corner, clockwise with y pointing up from the left end of the top
// left arc. The straight sides have no points of their own: they appear where one arc's last point
// joins the next arc's first, and the closing side is left to whoever draws the shape. For the
// first spot (10, 20, 96, 110, 8) the first arc runs from (10, 122) to (18, 130).
std::vector<Vec2> roundedRect(float x, float y, float w, float h, float r) {
    std::vector<Vec2> pts;
    const int s = 10;
    auto corner = [&](float cx, float cy, float start) {
        for (int i = 0; i <= s; ++i) {
            const float a = start - static_cast<float>(M_PI / 2) * i / s;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    corner(x + r, y + h - r, static_cast<float>(M_PI));
    corner(x + w - r, y + h - r, static_cast<float>(M_PI / 2));
    corner(x + w - r, y + r, 0.0f);
    corner(x + r, y + r, static_cast<float>(-M_PI / 2));
    return pts;
}

Scene* tableScene() {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(20, 90, 50, 255), 720, 1280));
    DrawNode* spots = DrawNode::create();
    spots->setLineWidth(2);
    for (int i = 0; i < 60; ++i) {
        // Six columns and ten rows; the integer division gives the row. The last spot, i = 59,
        // starts at (600, 1145) and ends at (696, 1255), inside the 720 x 1280 design.
        const auto shape = roundedRect(10.0f + (i % 6) * 118.0f, 20.0f + (i / 6) * 125.0f, 96, 110, 8);
        spots->addFilledPolygon(shape, RgbaF(1, 1, 1, 0.2f));
        spots->addPolygonOutline(shape, RgbaF(1, 1, 1, 0.6f));
    }
    scene->addChild(spots);
    Texture* card = cardPicture();
    for (int i = 0; i < 52; ++i) {
        ImageNode* img = ImageNode::createWithTexture(card);
        img->setAnchorPoint(Vec2(0.5f, 0.5f));
        img->setPosition(60.0f + (i % 7) * 100.0f, 200.0f + (i / 7) * 120.0f);
        // A different angle for each card, from 0 up to 357 degrees for i = 51.
        img->setRotation(static_cast<float>(i * 7 % 360));
        // Distinct orders from 2 to 53 fix which of the overlapping cards lies on top; the labels
        // at 200 come after them all.
        scene->addChild(img, 2 + i);
    }
    for (int i = 0; i < 20; ++i) {
        TextNode* t = TextNode::create("Label " + std::to_string(i) + " \u2665\u2660", "Arial", 28);
        t->setPosition(120.0f + (i % 4) * 160.0f, 1100.0f + (i / 4) * 34.0f);
        scene->addChild(t, 200);
    }
    return scene;
}

// What changes between two frames.
enum class Change { Everything, OneCard, Nothing };

void frame(benchmark::State& state, RenderDriver driver, Change change) {
    HeadlessRunner runner;
    // A machine without this driver skips the benchmark, and no scene is built.
    if (!runner.open(720, 1280, 1280, driver)) {
        state.SkipWithError("renderer not available");
        return;
    }
    Scene* scene = tableScene();
    runner.run(scene);
    Renderer* r = runner.view()->renderer();
    // The first frame is drawn and finished before timing starts, so its one-time work is not
    // counted.
    runner.step(1.0 / 30);
    r->finish();
    // Index 10 falls among the 52 cards: only the backdrop and the spots can come before them, and
    // the labels come last.
    Node* card = scene->childrenInDrawOrder()[10];
    const uint64_t drawnBefore = Director::instance()->drawnFrameCount();
    // Moves the card through x = 301, 302 and so on to 339, then 300 again, so two steps in a row
    // never leave it in the same place.
    int i = 0;
    for (auto _ : state) {
        if (change == Change::Everything)
            Director::instance()->requestRedraw();
        else if (change == Change::OneCard)
            card->setPosition(300.0f + (++i % 40), 600.0f);
        runner.step(1.0 / 30);
        // Without this wait the GPU's work could run on past the iteration that caused it.
        r->finish();
    }
    // Frames drawn in the timed loop alone, to be held against the iteration count: it tells
    // whether a step really drew or found nothing to do.
    state.counters["drawn"] = static_cast<double>(Director::instance()->drawnFrameCount() - drawnBefore);
    state.SetLabel(runner.view()->driverName());
    // The director outlives the runner, so it is reset while the renderer is still open and the
    // next benchmark starts without this scene.
    Director::instance()->reset();
    runner.close();
}

void BM_TableFrameOpenGL(benchmark::State& state) {
    frame(state, RenderDriver::OpenGL, Change::Everything);
}

void BM_TableFrameSoftware(benchmark::State& state) {
    frame(state, RenderDriver::Software, Change::Everything);
}

void BM_TableOneCardMovesOpenGL(benchmark::State& state) {
    frame(state, RenderDriver::OpenGL, Change::OneCard);
}

void BM_TableOneCardMovesSoftware(benchmark::State& state) {
    frame(state, RenderDriver::Software, Change::OneCard);
}

void BM_TableAtRestOpenGL(benchmark::State& state) {
    frame(state, RenderDriver::OpenGL, Change::Nothing);
}

} // namespace

// Five repetitions, of which only the aggregates such as mean, median and deviation are reported.
BENCHMARK(BM_TableFrameOpenGL)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableFrameSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableOneCardMovesOpenGL)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableOneCardMovesSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableAtRestOpenGL)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
