#pragma once

// Shared set-up for tests that draw scenes headless: a runner on one renderer driver, a
// small picture made at run time, and pixel access to the last frame.

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/headless/HeadlessView.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "engine/render_golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rendertest {

// A 16 x 16 blue and white checkerboard with a red top row, cached as "test:checker".
inline engine::Texture* checkerboard() {
    if (engine::Texture* known = engine::TextureCache::instance().find("test:checker"))
        return known;
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &px[(y * 16 + x) * 4];
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = y == 0 ? 255 : dark ? 20 : 240;
            p[1] = y == 0 ? 0 : dark ? 40 : 240;
            p[2] = y == 0 ? 0 : dark ? 160 : 240;
            p[3] = 255;
        }
    return engine::TextureCache::instance().addPixels("test:checker", 16, 16, px.data());
}

inline std::string driverLabel(engine::RenderDriver d) {
    return d == engine::RenderDriver::OpenGL ? "OpenGL" : "Software";
}

// A headless runner of width x height pixels and design units, on the driver of the test
// parameter; skips the test when that driver is missing. The director is reset afterwards.
class SceneTest : public ::testing::TestWithParam<engine::RenderDriver> {
protected:
    void open(int width, int height) {
        if (!runner_.open(width, height, static_cast<float>(height), GetParam()))
            GTEST_SKIP() << "renderer not available";
        driver_ = runner_.view()->driverName();
    }

    void TearDown() override {
        engine::Director::instance()->reset();
        runner_.close();
    }

    golden::Picture frame() {
        golden::Picture p;
        EXPECT_TRUE(runner_.readFrame(p.rgba, p.width, p.height));
        return p;
    }

    // The pixel at design point (x, y), y up, of a picture of the runner's size.
    static const unsigned char* at(const golden::Picture& p, int x, int y) {
        return &p.rgba[(static_cast<size_t>(p.height - 1 - y) * p.width + x) * 4];
    }

    void expectGolden(const std::string& name) {
        const golden::Outcome outcome = golden::compare(driver_, name, frame());
        EXPECT_TRUE(outcome.matches) << outcome.message;
    }

    engine::HeadlessRunner runner_;
    std::string driver_;
};

} // namespace rendertest
