/*
 * Draws small frames through the renderer and checks the pixels that come back, once on the OpenGL
 * driver and once on the software one. Each test gets a fresh headless display from the fixture,
 * opens a frame, draws, reads the result back while the frame is still open, and ends the frame
 * last. The first test compares against a golden picture; the other two check single pixels.
 */
#include "engine/render/Display.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PolygonMesher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Opens a 160 x 120 headless display on one renderer driver; skips when that driver is missing.
class RendererGolden : public ::testing::TestWithParam<RenderDriver> {
protected:
    void SetUp() override {
        display_ = Display::create(Display::Kind::Headless);
        DisplayConfig config;
        config.width = 160;
        config.height = 120;
        config.driver = GetParam();
        // Skipping in SetUp also keeps the test body from running, so the tests can use renderer_
        // without a null check.
        if (!display_->open(config))
            GTEST_SKIP() << "renderer not available: " << display_->lastError();
        renderer_ = display_->renderer();
        driver_ = renderer_->driverName();
    }

    // ASSERT macros cannot be used in a function that returns a value, so a failed read is only
    // recorded and the caller goes on with whatever p holds.
    golden::Picture capture() {
        golden::Picture p;
        EXPECT_TRUE(renderer_->readPixels(p.rgba, p.width, p.height));
        return p;
    }

    void expectGolden(const std::string& name) {
        const golden::Outcome outcome = golden::compare("engine", driver_, name, capture());
        EXPECT_TRUE(outcome.matches) << outcome.message;
    }

    std::unique_ptr<Display> display_;
    Renderer* renderer_ = nullptr;
    std::string driver_;
};

Texture* checkerboard() {
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Four bytes a pixel, row by row: pixel (5, 2) starts at (2 * 16 + 5) * 4 = 148, and 5
            // / 4 + 2 / 4 = 1 is odd, so it is light.
            unsigned char* p = &px[(y * 16 + x) * 4];
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = dark ? 20 : 240;
            p[1] = dark ? 40 : 240;
            p[2] = dark ? 160 : 240;
            p[3] = 255;
        }
    // The top row is red so a flipped picture shows at once.
    for (int x = 0; x < 16; ++x) {
        px[x * 4 + 0] = 255;
        px[x * 4 + 1] = px[x * 4 + 2] = 0;
    }
    return TextureCache::instance().addPixels("test:checker", 16, 16, px.data());
}

std::string driverName(const ::testing::TestParamInfo<RenderDriver>& info) {
    return info.param == RenderDriver::OpenGL ? "OpenGL" : "Software";
}

} // namespace

TEST_P(RendererGolden, ShapesPicturesTextAndClipping) {
    renderer_->beginFrame(RgbaF(0.1f, 0.4f, 0.2f, 1.0f));

    // A concave star and the outline of a square around it.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Tips at 25 and notches at 10 alternate every 36 degrees, starting straight up: i = 0
        // gives (0, 25), i = 1 about (-5.9, 8.1).
        const float r = i % 2 == 0 ? 25.0f : 10.0f;
        const float a = static_cast<float>(M_PI / 2 + i * M_PI / 5);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<MeshVertex> mesh;
    PolygonMesher::fill(star, RgbaF(1.0f, 0.85f, 0.1f, 1.0f), mesh);
    // The band is 3 wide about its line, so its inner edge lies at 26.5 and clears the star's tips
    // at 25; the half-transparent white covers none of the star.
    PolygonMesher::outline({{-28, -28}, {28, -28}, {28, 28}, {-28, 28}}, 3.0f, RgbaF(1, 1, 1, 0.5f), mesh);
    renderer_->drawMesh(mesh, AffineTransform::translation(35, 85), RgbaF());

    // A picture turned by 30 degrees and a half-transparent copy tinted red.
    Texture* tex = checkerboard();
    ASSERT_NE(tex, nullptr);
    const float c = std::cos(static_cast<float>(M_PI / 6)), s = std::sin(static_cast<float>(M_PI / 6));
    AffineTransform turn;
    turn.a = c;
    turn.b = s;
    turn.c = -s;
    turn.d = c;
    // Shifting by half of 32 puts the picture's centre on the origin, so it turns about that
    // centre, which then lands on (100, 70).
    renderer_->drawTexture(*tex, AffineTransform::translation(100, 70) * turn * AffineTransform::translation(-16, -16), 32, 32, RgbaF());
    renderer_->drawTexture(*tex, AffineTransform::translation(120, 20), 32, 32, RgbaF(1, 0.3f, 0.3f, 0.5f));

    // Text with the four suits, in red.
    const std::string line = "A\u2663\u2666\u2665\u2660";
    const std::string file = FontLibrary::instance().fileFor("Arial", line);
    Texture* text = TextCache::instance().render(file, 20, line);
    ASSERT_NE(text, nullptr);
    renderer_->drawTexture(*text, AffineTransform::translation(4, 30), text->width(), text->height(), RgbaF(1, 0.1f, 0.1f, 1));

    // A clipped picture: only the part inside (70, 0, 30, 30) shows.
    renderer_->pushClip(70, 0, 30, 30);
    // The picture spans x 60 to 120 and y -10 to 50, past the clip on all four sides, so each clip
    // edge has something to cut.
    renderer_->drawTexture(*tex, AffineTransform::translation(60, -10), 60, 60, RgbaF());
    // This clip lies outside both the outer one and the 160 x 120 output, so the full-size picture
    // drawn next has no pixel to land on.
    renderer_->pushClip(200, 200, 10, 10);
    renderer_->drawTexture(*tex, AffineTransform::translation(0, 0), 160, 120, RgbaF());
    renderer_->popClip();
    renderer_->popClip();

    expectGolden("renderer_shapes");
    renderer_->endFrame();
}

TEST_P(RendererGolden, DesignUnitsScaleOntoPixels) {
    // A 80 x 60 design area on 160 x 120 pixels: every design unit is two pixels.
    renderer_->setDesignSize(80, 60);
    renderer_->beginFrame(RgbaF(0, 0, 0, 1));
    std::vector<MeshVertex> mesh;
    PolygonMesher::fill({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, RgbaF(1, 0, 0, 1), mesh);
    renderer_->drawMesh(mesh, AffineTransform(), RgbaF());
    golden::Picture p = capture();
    ASSERT_EQ(p.width, 160);
    // Picture rows count from the top but design y from the bottom, so the square fills rows 100
    // to 119: (18, 101) is just inside it, (22, 118) and (1, 97) just outside.
    auto at = [&](int x, int y) { return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4]; };
    // The square covers the bottom-left 20 x 20 pixels.
    EXPECT_EQ(at(1, 118)[0], 255);
    EXPECT_EQ(at(18, 101)[0], 255);
    EXPECT_EQ(at(22, 118)[0], 0);
    EXPECT_EQ(at(1, 97)[0], 0);
    renderer_->endFrame();
}

TEST_P(RendererGolden, ScreenshotWritesAPngOfTheFrame) {
    renderer_->beginFrame(RgbaF(0, 0, 1, 1));
    // The driver name in the path keeps the two drivers' runs from overwriting each other's
    // picture.
    const std::string path = std::string(QM_BUILD_DIR) + "/render-screenshot-" + driver_ + ".png";
    ASSERT_TRUE(renderer_->savePng(path));
    golden::Picture p;
    ASSERT_TRUE(golden::loadPicture(path, p));
    EXPECT_EQ(p.width, 160);
    EXPECT_EQ(p.height, 120);
    EXPECT_EQ(p.rgba[2], 255);
    EXPECT_EQ(p.rgba[0], 0);
    renderer_->endFrame();
}

INSTANTIATE_TEST_SUITE_P(Drivers, RendererGolden, ::testing::Values(RenderDriver::OpenGL, RenderDriver::Software),
                         driverName);
