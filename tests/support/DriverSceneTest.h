#pragma once

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/headless/HeadlessView.h"
#include "engine/director/Director.h"
#include "engine/render/DisplayConfig.h"

#include "support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The name of a renderer driver as the golden-picture folders and test names spell it.
inline std::string driverLabel(engine::RenderDriver d) {
    return d == engine::RenderDriver::OpenGL ? "OpenGL" : "Software";
}

// A headless runner on the renderer driver of the test parameter, with pixel access to the
// last frame and comparison against the golden pictures of one area. The director is reset
// afterwards.
class DriverSceneTest : public ::testing::TestWithParam<engine::RenderDriver> {
protected:
    // Opens width x height pixels and design units; skips the test when the driver is missing.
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

    // Compares the last frame with the golden picture name of the area (see GoldenPicture.h).
    void expectGolden(const std::string& area, const std::string& name) {
        const golden::Outcome outcome = golden::compare(area, driver_, name, frame());
        EXPECT_TRUE(outcome.matches) << outcome.message;
    }

    engine::HeadlessRunner runner_;
    std::string driver_;
};

} // namespace testsupport
