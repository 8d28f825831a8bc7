#include "engine/actions/Delay.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include "engine/render/CopyScaler.h"
#include "engine/render/NodePicture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextCache.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/render_support.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace engine;
using testsupport::DriverSceneTest;

class RenderRunner : public DriverSceneTest {
protected:
    // Pixels of two pictures of one size that differ by more than a little in any channel.
    static int differingPixels(const golden::Picture& a, const golden::Picture& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
            bool off = false;
            for (size_t c = 0; c < 3; ++c)
                off |= std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8;
            n += off ? 1 : 0;
        }
        return n;
    }

    // Runs a 100 x 100 scene of black with a green 10 x 10 box at its lower-left corner.
    ColorLayer* runBoxOnBlack() {
        open(100, 100);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Rgba8(0, 0, 0, 255), 100, 100));
        ColorLayer* box = ColorLayer::create(Rgba8(0, 255, 0, 255), 10, 10);
        scene->addChild(box);
        runner_.run(scene);
        return box;
    }
};

TEST_P(RenderRunner, DesignUnitsFollowTheFixedHeight) {
    // 180 x 320 pixels with a design height of 1280: four design units to a pixel, and a
    // design width of 720.
    if (!runner_.open(180, 320, 1280, GetParam()))
        GTEST_SKIP() << "renderer not available";
    EXPECT_EQ(Director::instance()->designSize(), Size(720, 1280));
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(0, 0, 0, 255), 720, 1280));
    scene->addChild(ColorLayer::create(Rgba8(255, 0, 0, 255), 360, 640));
    Button* button = Button::create();
    button->setContentSize(Size(100, 100));
    button->setPosition(600, 1100);
    int ended = 0;
    button->setTouchHandler([&](Widget*, TouchEventType t) { ended += t == TouchEventType::Ended; });
    scene->addChild(button);
    runner_.run(scene);

    golden::Picture p = frame();
    ASSERT_EQ(p.width, 180);
    ASSERT_EQ(p.height, 320);
    // The red quarter covers pixels 0-89 across and 160-319 down.
    EXPECT_EQ(at(p, 45, 80)[0], 255);
    EXPECT_EQ(at(p, 135, 80)[0], 0);
    EXPECT_EQ(at(p, 45, 240)[0], 0);
    runner_.tap(600, 1100);
    EXPECT_EQ(ended, 1);
}

TEST_P(RenderRunner, ActionsShowInTheFramesTheClockReaches) {
    ColorLayer* box = runBoxOnBlack();
    box->runAction(MoveTo::create(1.0f, Vec2(80, 0)));
    box->runAction(FadeOut::create(1.0f));

    runner_.step(0.5);
    golden::Picture p = frame();
    // Half way: at x 40 to 50, half faded.
    EXPECT_NEAR(at(p, 45, 5)[1], 128, 3);
    EXPECT_EQ(at(p, 5, 5)[1], 0);
    runner_.step(0.5);
    p = frame();
    EXPECT_EQ(at(p, 85, 5)[1], 0) << "faded out completely";
    EXPECT_FLOAT_EQ(box->positionX(), 80.0f);
}

TEST_P(RenderRunner, AfterARestTheFrameIsTheLastOneDrawn) {
    ColorLayer* box = runBoxOnBlack();
    box->runAction(MoveTo::create(0.2f, Vec2(60, 30)));
    runner_.stepFrames(10, 0.1);
    Director* director = Director::instance();
    const golden::Picture lastDrawn = frame();
    const uint64_t drawn = director->drawnFrameCount();

    // Ten seconds of rest at the frame interval draw nothing and keep that frame.
    runner_.stepFrames(300, 1.0 / 30);
    EXPECT_EQ(director->drawnFrameCount(), drawn);
    const golden::Picture rested = frame();
    EXPECT_EQ(rested.rgba, lastDrawn.rgba);
    EXPECT_EQ(at(rested, 65, 35)[1], 255) << "the box where the move left it";

    // And it is what a fresh drawing of the scene shows.
    director->requestRedraw();
    runner_.step(1.0 / 30);
    EXPECT_EQ(director->drawnFrameCount(), drawn + 1);
    EXPECT_EQ(frame().rgba, lastDrawn.rgba);
}

TEST_P(RenderRunner, AFrameOfChangedPartsEqualsAWholeFrame) {
    open(120, 100);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(10, 80, 40, 255), 120, 100));
    // Outlines all over the screen in one mesh, as the table's pile spots are: a partial frame
    // hands on only the runs of its triangles that reach into the part it renews.
    DrawNode* spots = DrawNode::create();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            const float x = 3.3f + 20 * col, y = 3.3f + 25 * row;
            spots->addPolygonOutline({{x, y}, {x + 14, y}, {x + 14, y + 19}, {x, y + 19}}, RgbaF(0.9f, 0.9f, 0.5f, 0.6f));
        }
    scene->addChild(spots);
    std::vector<ImageNode*> cards;
    for (int i = 0; i < 3; ++i) {
        ImageNode* card = ImageNode::createWithTexture(rendertest::checkerboard());
        card->setContentSize(Size(30, 40));
        card->setAnchorPoint(Vec2(0.5f, 0.5f));
        card->setPosition(25.0f + 22 * i, 50);
        scene->addChild(card);
        cards.push_back(card);
    }
    TextNode* clock = TextNode::create("00:00", "Arial", 14);
    clock->setPosition(90, 10);
    scene->addChild(clock);
    DrawNode* marks = DrawNode::create();
    scene->addChild(marks);
    // Specks in the corners and at the top, each far from the others.
    std::vector<ColorLayer*> specks;
    for (const Vec2& at : {Vec2(1, 1), Vec2(114, 1), Vec2(1, 94), Vec2(114, 94), Vec2(58, 94)}) {
        ColorLayer* speck = ColorLayer::create(Rgba8(200, 40, 40, 255), 5, 5);
        speck->setPosition(at);
        scene->addChild(speck);
        specks.push_back(speck);
    }
    runner_.run(scene);

    // Changes far apart are drawn as parts of their own, whose nodes may together take more
    // calls than the whole frame of this small scene.
    struct Change {
        const char* what;
        std::function<void()> make;
        bool apart = false;
    };
    const std::vector<Change> changes = {
        {"a card moves over another", [&] { cards[0]->setPosition(40, 55); }},
        {"a card turns", [&] { cards[2]->setRotation(30); }},
        {"a card fades", [&] { cards[1]->setOpacity(100); }},
        {"the clock ticks", [&] { clock->setText("00:01"); }},
        {"a card comes to the top", [&] { cards[0]->setLocalZOrder(5); }},
        {"a card turns over", [&] { cards[1]->setRotationY(60); }},
        {"a shape is drawn",
         [&] {
             marks->addFilledPolygon({{5, 80}, {30, 80}, {18, 95}}, RgbaF(1, 1, 0, 1));
         }},
        {"changes at both ends of the screen",
         [&] {
             clock->setText("00:02");
             cards[1]->setPosition(20, 62);
         },
         true},
        {"more changes far apart than parts are kept",
         [&] {
             for (ColorLayer* speck : specks)
                 speck->setColor(Rgb8(40, 40, 220));
         },
         true},
        {"a card is hidden", [&] { cards[2]->setVisible(false); }},
        {"a card leaves", [&] { cards[0]->removeFromParent(); }},
        {"a card arrives",
         [&] {
             ImageNode* card = ImageNode::createWithTexture(rendertest::checkerboard());
             card->setContentSize(Size(20, 20));
             card->setPosition(95, 70);
             scene->addChild(card);
         }},
    };
    // A dot whose small change makes the frame before each case one that the canvas keeps.
    ColorLayer* dot = ColorLayer::create(Rgba8(255, 255, 255, 255), 2, 2);
    scene->addChild(dot);
    Director* director = Director::instance();
    Renderer* renderer = runner_.view()->renderer();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        dot->setOpacity(dot->opacity() == 255 ? 250 : 255);
        runner_.step(0.1);
        change.make();
        runner_.step(0.1);
        const int partialCalls = renderer->drawCalls();
        Renderer::PixelRect renewed;
        if (GetParam() == RenderDriver::Software) {
            EXPECT_TRUE(renderer->renewedPixels(renewed)) << "the frame was drawn whole";
            if (change.apart) {
                EXPECT_GT(renderer->renewedParts().size(), 1u) << "the changes were drawn as one box";
            }
        }
        const golden::Picture partial = frame();
        director->requestRedraw();
        runner_.step(0.0);
        // On OpenGL a kept frame and a fresh one may round an edge through pixel centres apart;
        // a stale or missing part would differ in a whole block. The software renderer's
        // scaled pictures come from copies scaled once, so its partial frames are exact.
        EXPECT_LE(differingPixels(frame(), partial), GetParam() == RenderDriver::OpenGL ? 40 : 0);
        if (!change.apart) {
            EXPECT_LT(partialCalls, renderer->drawCalls()) << "the frame was drawn whole";
        }
    }
}

TEST_P(RenderRunner, ABandWiderThanTheScreenIsScaledForThePartAcrossIt) {
    open(100, 100);
    // Rows of red, green, blue and white from the top, 16 wide, stretched to 800 x 40 around
    // the middle of the screen: past both sides, as a menu's band that covers any width.
    std::vector<unsigned char> px(16 * 4 * 4);
    const unsigned char rows[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c)
                px[(y * 16 + x) * 4 + c] = c < 3 ? rows[y][c] : 255;
    Texture* stripes = TextureCache::instance().addPixels("test:band", 16, 4, px.data());
    ASSERT_NE(stripes, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(0, 0, 0, 255), 100, 100));
    ImageNode* band = ImageNode::createWithTexture(stripes);
    band->setContentSize(Size(800, 40));
    band->setAnchorPoint(Vec2(0.5f, 0.5f));
    band->setPosition(50, 50);
    scene->addChild(band);
    runner_.run(scene);
    Renderer* renderer = runner_.view()->renderer();
    const struct {
        const char* where;
        float shift;
    } places[] = {{"in the middle", 0}, {"moved aside", 37}, {"moved back", -11}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        band->setPosition(50 + place.shift, 50);
        runner_.step(0.1);
        const golden::Picture shown = frame();
        // Pixel rows 30 to 69 show the band, the same at both edges as in the middle; the
        // first and last of them the outer stripes.
        for (int y = 26; y < 74; ++y)
            for (int x : {0, 99})
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(at(shown, x, y)[c], at(shown, 50, y)[c]) << "x " << x << ", y " << y;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(at(shown, 50, 31)[c], rows[3][c]);
            EXPECT_EQ(at(shown, 50, 68)[c], rows[0][c]);
            EXPECT_EQ(at(shown, 50, 28)[c], 0) << "black above the band";
        }
        Director::instance()->requestRedraw();
        runner_.step(0.0);
        EXPECT_EQ(differingPixels(frame(), shown), 0) << "a whole frame shows what the partial one did";
        if (GetParam() == RenderDriver::Software) {
            const int left = 350 - static_cast<int>(place.shift);
            EXPECT_NE(stripes->scaledCopy(renderer->sdlRenderer(), Texture::ScaledPart{800, 40, left, 0, 100, 40}), nullptr)
                << "the scaled copy holds the 100 columns on screen";
        }
    }
    // Stood upright, a band runs past the top and the bottom: the rows on screen are kept.
    std::vector<unsigned char> columns(4 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                columns[(y * 4 + x) * 4 + c] = c < 3 ? rows[x][c] : 255;
    band->setTexture(TextureCache::instance().addPixels("test:column", 4, 16, columns.data()), false);
    band->setContentSize(Size(40, 800));
    band->setPosition(50, 50);
    runner_.step(0.1);
    const golden::Picture upright = frame();
    for (int x = 32; x < 68; ++x)
        for (int y : {0, 99})
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(at(upright, x, y)[c], at(upright, x, 50)[c]) << "x " << x << ", y " << y;
    if (GetParam() == RenderDriver::Software) {
        EXPECT_NE(TextureCache::instance().find("test:column")->scaledCopy(renderer->sdlRenderer(),
                                                                           Texture::ScaledPart{40, 800, 0, 350, 40, 100}),
                  nullptr);
    }
    TextureCache::instance().remove("test:band");
    TextureCache::instance().remove("test:column");
}

TEST_P(RenderRunner, APictureShownAtRestBesideItselfGrowingKeepsItsRestingCopy) {
    open(100, 100);
    // A 10 x 10 picture of four coloured quarters, as the panel of a screen that opens over
    // another screen showing the same panel at another size.
    std::vector<unsigned char> px(10 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            unsigned char* p = &px[(y * 10 + x) * 4];
            p[0] = x < 5 ? 255 : 0;
            p[1] = y < 5 ? 255 : 0;
            p[2] = 128;
            p[3] = 255;
        }
    Texture* panel = TextureCache::instance().addPixels("test:panel", 10, 10, px.data());
    ASSERT_NE(panel, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(0, 0, 0, 255), 100, 100));
    ImageNode* resting = ImageNode::createWithTexture(panel);
    resting->setContentSize(Size(30, 30));
    resting->setPosition(5, 5);
    scene->addChild(resting);
    ImageNode* growing = ImageNode::createWithTexture(panel);
    growing->setContentSize(Size(20, 20));
    growing->setPosition(40, 40);
    scene->addChild(growing);
    runner_.run(scene);
    runner_.step(0.1);
    SDL_Renderer* sdl = runner_.view()->renderer()->sdlRenderer();
    const Texture::ScaledPart restingPart{30, 30, 0, 0, 30, 30};
    SDL_Texture* restingCopy = panel->scaledCopy(sdl, restingPart);
    for (int size = 24; size <= 56; size += 4) {
        SCOPED_TRACE(size);
        growing->setContentSize(Size(size, size));
        runner_.step(0.1);
        const golden::Picture shown = frame();
        if (GetParam() == RenderDriver::Software) {
            ASSERT_NE(restingCopy, nullptr);
            EXPECT_EQ(panel->scaledCopy(sdl, restingPart), restingCopy) << "the resting copy is not made again";
            EXPECT_LE(panel->scaledCopyCount(), Texture::kScaledCopies);
        }
        Director::instance()->requestRedraw();
        runner_.step(0.0);
        EXPECT_EQ(differingPixels(frame(), shown), 0) << "a whole frame shows what the partial one did";
    }
    // At rest at its last size, the grown picture is drawn from a copy of its own beside the other.
    runner_.step(0.1);
    runner_.step(0.1);
    if (GetParam() == RenderDriver::Software) {
        EXPECT_EQ(panel->scaledCopy(sdl, restingPart), restingCopy);
        EXPECT_NE(panel->scaledCopy(sdl, Texture::ScaledPart{56, 56, 0, 0, 56, 56}), nullptr);
    }
    TextureCache::instance().remove("test:panel");
}

TEST_P(RenderRunner, APartialFrameRenewsOnlyItsPartOfTheOutput) {
    ColorLayer* box = runBoxOnBlack();
    Renderer* renderer = runner_.view()->renderer();
    Renderer::PixelRect part;
    EXPECT_FALSE(renderer->renewedPixels(part)) << "the first frame is drawn whole";
    box->setPosition(20, 30);
    runner_.step(0.1);
    if (GetParam() == RenderDriver::OpenGL) {
        // The canvas is copied to the output whole.
        EXPECT_FALSE(renderer->renewedPixels(part));
        return;
    }
    ASSERT_TRUE(renderer->renewedPixels(part));
    // The box's old place (0-10, 0-10) and its new one (20-30, 30-40), y up, widened by two
    // pixels: x 0-32 and, counted from the top of 100, y 58-100.
    EXPECT_LE(part.x, 0);
    EXPECT_GE(part.x + part.w, 30);
    EXPECT_LE(part.y, 60);
    EXPECT_GE(part.y + part.h, 100);
    EXPECT_LE(part.w * part.h, 34 * 44) << "more than the changed part";
    // The two places lie apart: each is renewed alone, not the box spanning both.
    ASSERT_EQ(renderer->renewedParts().size(), 2u);
    int renewedArea = 0;
    for (const Renderer::PixelRect& p : renderer->renewedParts()) {
        EXPECT_LE(p.w * p.h, 14 * 14) << "a part holds one place of the box";
        renewedArea += p.w * p.h;
    }
    EXPECT_LT(renewedArea, part.w * part.h / 3);
    const golden::Picture p = frame();
    EXPECT_EQ(at(p, 25, 35)[1], 255) << "the box at its new place";
    EXPECT_EQ(at(p, 5, 5)[1], 0) << "and gone from its old one";

    // A change reaching past the edge of the output renews no pixel outside it (a window
    // system refuses to show those).
    box->setPosition(92, 32);
    runner_.step(0.1);
    ASSERT_TRUE(renderer->renewedPixels(part));
    EXPECT_GE(part.x, 0);
    EXPECT_GE(part.y, 0);
    EXPECT_LE(part.x + part.w, 100);
    EXPECT_LE(part.y + part.h, 100);
}

// An opaque panel over the whole 100 x 100 screen of the cover tests, as the splash covers the
// table while it is dealt.
namespace {
LayoutWidget* wholeScreenCover() {
    LayoutWidget* cover = LayoutWidget::create();
    cover->setContentSize(Size(100, 100));
    cover->setAnchorPoint(Vec2(0.5f, 0.5f));
    cover->setPosition(50, 50);
    cover->setBackgroundColor(RgbaF(0.2f, 0.4f, 0.6f, 1.0f));
    return cover;
}

// Ten grey 256 x 256 pictures named stem0 to stem9, each drawn 8 x 8 in a row at height y of scene.
std::vector<Texture*> addGreyPictures(Scene* scene, const std::string& stem, float y) {
    std::vector<Texture*> pictures;
    const std::vector<unsigned char> grey(256 * 256 * 4, 128);
    for (int i = 0; i < 10; ++i) {
        Texture* t = TextureCache::instance().addPixels(stem + std::to_string(i), 256, 256, grey.data());
        if (!t)
            continue;
        pictures.push_back(t);
        ImageNode* node = ImageNode::createWithTexture(t);
        node->setContentSize(Size(8, 8));
        node->setPosition(9.0f * i, y);
        scene->addChild(node);
    }
    return pictures;
}

// How many of pictures are uploaded to sdl.
int uploadedCount(const std::vector<Texture*>& pictures, const SDL_Renderer* sdl) {
    int n = 0;
    for (const Texture* t : pictures)
        n += t->uploadedTo(sdl) ? 1 : 0;
    return n;
}
} // namespace

TEST_P(RenderRunner, WhatAnOpaqueCoverHidesIsNotPaintedButItsPicturesAreMade) {
    struct Case {
        const char* what;
        std::function<void(LayoutWidget&)> shape;
        bool hides;
    };
    const Case cases[] = {
        {"opaque over the whole screen", [](LayoutWidget&) {}, true},
        {"a little faded", [](LayoutWidget& c) { c.setOpacity(254); }, false},
        {"a translucent colour", [](LayoutWidget& c) { c.setBackgroundColor(RgbaF(0.2f, 0.4f, 0.6f, 0.9f)); }, false},
        {"short of an edge", [](LayoutWidget& c) { c.setContentSize(Size(100, 99)); }, false},
        {"turned", [](LayoutWidget& c) { c.setRotation(5); }, false},
        {"hidden", [](LayoutWidget& c) { c.setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(100, 100);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Rgba8(10, 80, 40, 255), 100, 100));
        ImageNode* card = ImageNode::createWithTexture(rendertest::checkerboard());
        card->setContentSize(Size(30, 40));
        card->setPosition(10, 10);
        card->setDrawnAsPicture(true);
        scene->addChild(card);
        LayoutWidget* cover = wholeScreenCover();
        c.shape(*cover);
        scene->addChild(cover);
        const uint64_t made = NodePicture::madeCount();
        runner_.run(scene);
        if (c.hides) {
            EXPECT_EQ(NodePicture::madeCount(), made) << "the first frame under the cover shows the cover alone";
            runner_.step(1.0 / 30);
        }
        EXPECT_GT(NodePicture::madeCount(), made) << "the card's picture is ready for when the cover goes";
        // A whole frame again, with the picture made: what it paints is what shows.
        Director::instance()->requestRedraw();
        runner_.step(0.0);
        Renderer* renderer = runner_.view()->renderer();
        if (c.hides) {
            EXPECT_EQ(renderer->drawCalls(), 1) << "only the cover is painted";
            EXPECT_EQ(at(frame(), 20, 20)[0], 51) << "the cover's colour where the card lies under it";
        } else {
            EXPECT_GT(renderer->drawCalls(), 1) << "what shows under the cover is painted";
        }
    }
}

TEST_P(RenderRunner, UnderACoverPicturesAreMadeAFewAFrameAndAllBeforeItGoes) {
    open(100, 100);
    Scene* scene = Scene::create();
    for (int i = 0; i < 20; ++i) {
        ImageNode* card = ImageNode::createWithTexture(rendertest::checkerboard());
        card->setContentSize(Size(10.0f + i, 12));
        card->setPosition(4.0f * i, 40);
        card->setDrawnAsPicture(true);
        scene->addChild(card);
    }
    LayoutWidget* cover = wholeScreenCover();
    scene->addChild(cover);
    const uint64_t before = NodePicture::madeCount();
    runner_.run(scene);
    EXPECT_EQ(NodePicture::madeCount() - before, 0u) << "the first frame under the cover shows the cover alone";
    runner_.step(1.0 / 30);
    uint64_t made = NodePicture::madeCount() - before;
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 20u) << "the second frame under the cover made them all";
    runner_.stepFrames(10, 1.0 / 30);
    EXPECT_EQ(NodePicture::madeCount() - before, 20u) << "every picture is made while the cover stands";

    cover->setVisible(false);
    runner_.step(1.0 / 30);
    EXPECT_EQ(NodePicture::madeCount() - before, 20u) << "the frame that uncovers them makes none";
    EXPECT_EQ(runner_.view()->renderer()->drawCalls(), 20) << "each card painted from its picture";
}

TEST_P(RenderRunner, UnderACoverAFrameEitherMakesNodePicturesOrUploadsPictures) {
    // Cards drawn as pictures, and pictures to upload after them in drawing order: a frame
    // that made a card's picture (which may have decoded what it shows) uploads nothing more.
    open(100, 100);
    Scene* scene = Scene::create();
    for (int i = 0; i < 10; ++i) {
        ImageNode* card = ImageNode::createWithTexture(rendertest::checkerboard());
        card->setContentSize(Size(10.0f + i, 12));
        card->setPosition(8.0f * i, 60);
        card->setDrawnAsPicture(true);
        scene->addChild(card);
    }
    const std::vector<Texture*> pictures = addGreyPictures(scene, "test:upload-or-make", 20.0f);
    ASSERT_EQ(pictures.size(), 10u);
    LayoutWidget* cover = wholeScreenCover();
    scene->addChild(cover);
    const uint64_t firstMade = NodePicture::madeCount();
    runner_.run(scene);
    const SDL_Renderer* sdl = runner_.view()->renderer()->sdlRenderer();
    const auto uploaded = [&] { return uploadedCount(pictures, sdl); };
    for (int frame = 0; frame < 15; ++frame) {
        const uint64_t made = NodePicture::madeCount();
        const int before = uploaded();
        runner_.step(1.0 / 30);
        EXPECT_FALSE(NodePicture::madeCount() > made && uploaded() > before) << "frame " << frame;
    }
    EXPECT_EQ(NodePicture::madeCount() - firstMade, 10u) << "every card's picture is made while the cover stands";
    EXPECT_EQ(uploaded(), 10) << "and every picture uploaded";
    for (int i = 0; i < 10; ++i)
        TextureCache::instance().remove("test:upload-or-make" + std::to_string(i));
}

TEST_P(RenderRunner, TheFirstFrameUnderACoverShowsItAloneAndAsksForTheNextToMakeWhatIsUnder) {
    // The splash at start: the pictures and texts under it wait for the frames after the
    // first, which come without anything else changing; those over it show at once.
    const auto picture = [](const char* key) {
        const std::vector<unsigned char> red(8 * 8 * 4, 200);
        ImageNode* node = ImageNode::createWithTexture(TextureCache::instance().addPixels(key, 8, 8, red.data()));
        node->setContentSize(Size(20, 20));
        node->setPosition(30, 30);
        return node;
    };
    open(100, 100);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(10, 80, 40, 255), 100, 100));
    ImageNode* under = picture("test:under-the-cover");
    scene->addChild(under);
    // A text of its own per driver: the text cache outlives the renderer.
    scene->addChild(TextNode::create(std::string("under the cover, ") + testsupport::driverLabel(GetParam()), "", 20));
    scene->addChild(wholeScreenCover());
    ImageNode* over = picture("test:over-the-cover");
    scene->addChild(over);
    const size_t texts = TextCache::instance().size();
    runner_.run(scene);
    const SDL_Renderer* renderer = runner_.view()->renderer()->sdlRenderer();
    EXPECT_TRUE(over->texture()->uploadedTo(renderer)) << "what is over the cover shows in the first frame";
    EXPECT_FALSE(under->texture()->uploadedTo(renderer)) << "a picture under the cover waited";
    EXPECT_EQ(TextCache::instance().size(), texts) << "a text under the cover waited";
    runner_.step(1.0 / 30);
    EXPECT_TRUE(under->texture()->uploadedTo(renderer)) << "the next frame uploads it";
    EXPECT_GT(TextCache::instance().size(), texts) << "and renders the text";
}

TEST_P(RenderRunner, UnderACoverPicturesAreUploadedAFewAFrameAndAllBeforeItGoes) {
    // Ten pictures of a quarter of the budget of a frame each, first drawn under a cover.
    open(100, 100);
    Scene* scene = Scene::create();
    const std::vector<Texture*> pictures = addGreyPictures(scene, "test:upload", 40.0f);
    ASSERT_EQ(pictures.size(), 10u);
    LayoutWidget* cover = wholeScreenCover();
    scene->addChild(cover);
    runner_.run(scene);
    const SDL_Renderer* sdl = runner_.view()->renderer()->sdlRenderer();
    const auto uploaded = [&] { return uploadedCount(pictures, sdl); };
    const long perFrame = Renderer::kCoveredUploadPixels / (256 * 256);
    int before = uploaded();
    for (int frame = 0; frame < 5; ++frame) {
        runner_.step(1.0 / 30);
        EXPECT_LE(uploaded() - before, perFrame) << "frame " << frame;
        before = uploaded();
    }
    EXPECT_EQ(uploaded(), 10) << "every picture is uploaded while the cover stands";

    cover->setVisible(false);
    runner_.step(1.0 / 30);
    EXPECT_EQ(runner_.view()->renderer()->drawCalls(), 10) << "each painted in the frame that uncovers them";
    for (int i = 0; i < 10; ++i)
        TextureCache::instance().remove("test:upload" + std::to_string(i));
}

namespace {

// A picture with a different colour at every pixel (RGBA rows), see-through in places when asked.
std::vector<unsigned char> patterned(int width, int height, bool seeThrough) {
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x * 7 + y * 3);
            p[1] = static_cast<unsigned char>(x * x + y * 11);
            p[2] = static_cast<unsigned char>((x ^ y) * 5);
            p[3] = seeThrough ? static_cast<unsigned char>(x * 13 + y) : 255;
        }
    return px;
}

} // namespace

TEST_P(RenderRunner, APictureScaledOnAThreadUnderACoverShowsThePixelsOfOneScaledInTheFrame) {
    if (GetParam() != RenderDriver::Software)
        GTEST_SKIP() << "only the software renderer scales copies on a thread";
    open(640, 480);
    // Pictures with a different colour at every pixel, scaled as a backdrop is to the window
    // (up with a row past the bottom, down) and as a bar across it (cut at both sides), one
    // of them see-through in places, over a red ground.
    const struct {
        const char* what;
        int width, height;      // the picture's pixels
        float drawnW, drawnH;   // the size it is drawn at, its lower left corner at (x, y)
        float x, y;
        bool seeThrough;
        Texture::ScaledPart part;
    } cases[] = {
        {"enlarged, a row past the bottom", 360, 203, 640, 481, 0, -1, false, {640, 481, 0, 0, 640, 480}},
        {"reduced", 1280, 960, 640, 480, 0, 0, false, {640, 480, 0, 0, 640, 480}},
        {"a band wider than the screen", 200, 160, 1000, 480, -180, 0, false, {1000, 480, 180, 0, 640, 480}},
        {"a see-through bar wider than the screen", 300, 40, 2400, 160, -800, 100, true, {2400, 160, 800, 0, 640, 160}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> px = patterned(c.width, c.height, c.seeThrough);
        Texture* threaded = TextureCache::instance().addPixels("test:backdrop-thread", c.width, c.height, px.data());
        Texture* inFrame = TextureCache::instance().addPixels("test:backdrop-frame", c.width, c.height, px.data());
        ASSERT_NE(threaded, nullptr);
        ASSERT_NE(inFrame, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Rgba8(200, 0, 0, 255), 640, 480));
        ImageNode* backdrop = ImageNode::createWithTexture(threaded);
        backdrop->setContentSize(Size(c.drawnW, c.drawnH));
        backdrop->setPosition(c.x, c.y);
        scene->addChild(backdrop);
        LayoutWidget* cover = LayoutWidget::create();
        cover->setContentSize(Size(640, 480));
        cover->setAnchorPoint(Vec2(0.5f, 0.5f));
        cover->setPosition(320, 240);
        cover->setBackgroundColor(RgbaF(0.2f, 0.4f, 0.6f, 1.0f));
        scene->addChild(cover);
        const uint64_t taken = CopyScaler::takenCount();
        runner_.run(scene);
        SDL_Renderer* sdl = runner_.view()->renderer()->sdlRenderer();
        // Frames under the cover until one takes the copy from the thread.
        for (int frame = 0; frame < 2000 && !threaded->scaledCopy(sdl, c.part); ++frame) {
            runner_.step(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(threaded->scaledCopy(sdl, c.part), nullptr) << "the copy is made while the cover stands";
        EXPECT_EQ(CopyScaler::takenCount() - taken, 1u) << "by the thread";
        cover->setVisible(false);
        runner_.step(1.0 / 30);
        const golden::Picture fromThread = frame();
        // The same picture drawn uncovered: its copy is scaled in the frame.
        backdrop->setTexture(inFrame, false);
        backdrop->setContentSize(Size(c.drawnW, c.drawnH));
        runner_.step(1.0 / 30);
        EXPECT_NE(inFrame->scaledCopy(sdl, c.part), nullptr);
        const golden::Picture fromFrame = frame();
        ASSERT_EQ(fromThread.rgba.size(), fromFrame.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < fromThread.rgba.size(); ++i)
            differing += fromThread.rgba[i] != fromFrame.rgba[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "bytes that differ from the copy scaled in the frame";
        TextureCache::instance().remove("test:backdrop-thread");
        TextureCache::instance().remove("test:backdrop-frame");
    }
}

TEST_P(RenderRunner, APictureScaledAheadIsDrawnFromItsCopyAloneWithThePixelsOfOneScaledInTheFrame) {
    open(640, 480);
    Renderer* renderer = runner_.view()->rendererForNextFrame();
    ASSERT_NE(renderer, nullptr);
    // As the splash's picture is at start: larger than the window and cut at both sides, and
    // a see-through one made smaller, over a red ground; then drawn once more at another size.
    const struct {
        const char* what;
        int width, height;
        float drawnW, drawnH, x, y;
        bool seeThrough;
    } cases[] = {
        {"cut at both sides", 1280, 1280, 900, 900, -130, -300, false},
        {"see-through, reduced", 700, 500, 350, 250, 40, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> px = patterned(c.width, c.height, c.seeThrough);
        Texture* ahead = TextureCache::instance().addPixels("test:ahead", c.width, c.height, px.data());
        Texture* inFrame = TextureCache::instance().addPixels("test:ahead-frame", c.width, c.height, px.data());
        ASSERT_NE(ahead, nullptr);
        ASSERT_NE(inFrame, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Rgba8(200, 0, 0, 255), 640, 480));
        ImageNode* picture = ImageNode::createWithTexture(ahead);
        picture->setContentSize(Size(c.drawnW, c.drawnH));
        picture->setPosition(c.x, c.y);
        scene->addChild(picture);
        const bool started = renderer->scaleAhead(*ahead, picture->nodeToWorldTransform(), c.drawnW, c.drawnH);
        if (GetParam() != RenderDriver::Software) {
            EXPECT_FALSE(started) << "only the software renderer draws from scaled copies";
            TextureCache::instance().remove("test:ahead");
            TextureCache::instance().remove("test:ahead-frame");
            continue;
        }
        ASSERT_TRUE(started);
        runner_.run(scene);
        SDL_Renderer* sdl = renderer->sdlRenderer();
        EXPECT_FALSE(ahead->uploadedTo(sdl)) << "the whole picture is not uploaded";
        EXPECT_EQ(ahead->isOpaque(), !c.seeThrough) << "as the thread found";
        const golden::Picture fromAhead = frame();
        picture->setTexture(inFrame, false);
        picture->setContentSize(Size(c.drawnW, c.drawnH));
        runner_.step(1.0 / 30);
        EXPECT_EQ(fromAhead.rgba, frame().rgba) << "the pixels of the copy scaled in the frame";

        // Drawn at another size, both are uploaded whole and scaled alike.
        picture->setTexture(ahead, false);
        picture->setContentSize(Size(c.drawnW / 2, c.drawnH / 2));
        runner_.step(1.0 / 30);
        EXPECT_TRUE(ahead->uploadedTo(sdl));
        const golden::Picture aheadElsewhere = frame();
        picture->setTexture(inFrame, false);
        picture->setContentSize(Size(c.drawnW / 2, c.drawnH / 2));
        runner_.step(1.0 / 30);
        EXPECT_EQ(aheadElsewhere.rgba, frame().rgba);
        TextureCache::instance().remove("test:ahead");
        TextureCache::instance().remove("test:ahead-frame");
    }
}

TEST_P(RenderRunner, FramesOfAFadingCoverShowWhatIsUnderItAsDrawnAfresh) {
    // A splash fading over a table: each frame must show the table as it is now, whether it
    // stood still under the fade or changed in it.
    struct Scene2 {
        engine::Scene* scene;
        ImageNode* under;
        ImageNode* over;
        LayoutWidget* cover;
    };
    const auto build = [](float underX, float overX, uint8_t opacity) {
        Scene2 s{};
        s.scene = Scene::create();
        s.scene->addChild(ColorLayer::create(Rgba8(10, 80, 40, 255), 100, 100));
        s.under = ImageNode::createWithTexture(rendertest::checkerboard());
        s.under->setContentSize(Size(30, 40));
        s.under->setPosition(underX, 10);
        s.under->setDrawnAsPicture(true);
        s.scene->addChild(s.under);
        s.cover = wholeScreenCover();
        s.cover->setOpacity(opacity);
        s.scene->addChild(s.cover);
        s.over = ImageNode::createWithTexture(rendertest::checkerboard());
        s.over->setContentSize(Size(20, 20));
        s.over->setPosition(overX, 60);
        s.scene->addChild(s.over);
        return s;
    };
    struct Case {
        const char* what;
        float underX;  // where the card under the cover goes in the third frame
        float overX;   // where the card over it goes then
    };
    const Case cases[] = {
        {"nothing moves but the fade", 10, 50},
        {"a card under the cover moves", 40, 50},
        {"a card over the cover moves", 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(100, 100);
        Scene2 s = build(10, 50, 250);
        runner_.run(s.scene);
        for (uint8_t opacity : {uint8_t(200), uint8_t(150), uint8_t(100), uint8_t(50)}) {
            s.cover->setOpacity(opacity);
            if (opacity == 100) {
                s.under->setPositionX(c.underX);
                s.over->setPositionX(c.overX);
            }
            runner_.step(1.0 / 30);
        }
        const golden::Picture faded = frame();
        if (GetParam() == RenderDriver::Software && c.underX == 10 && c.overX == 50) {
            EXPECT_EQ(runner_.view()->renderer()->drawCalls(), 3) << "the kept table, the cover and the card over it";
        }

        open(100, 100);
        runner_.run(build(c.underX, c.overX, 50).scene);
        EXPECT_EQ(differingPixels(faded, frame()), 0) << "the same frame drawn afresh";
    }
}

TEST_P(RenderRunner, UnderACoverAboutToFadeTheTableIsKeptBeforeTheFadeBegins) {
    // A splash held over a dealt table, then fading: the table under it is kept while the
    // splash holds, so the fade's first frame only puts it back, unless it changed since.
    struct Case {
        const char* what;
        double moveAt;    // seconds after the start when the card under the cover moves; < 0: never
        bool putsItBack;  // whether the first frame of the fade draws only the kept table and the cover
    };
    const Case cases[] = {
        {"nothing moves under the cover", -1.0, true},
        {"a card under it moves while the cover holds", 0.3, true},
        {"a card under it moves as the fade begins", 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto build = [](float cardX) {
            Scene* scene = Scene::create();
            scene->addChild(ColorLayer::create(Rgba8(10, 80, 40, 255), 100, 100));
            ImageNode* card = ImageNode::createWithTexture(rendertest::checkerboard());
            card->setContentSize(Size(30, 40));
            card->setPosition(cardX, 10);
            card->setDrawnAsPicture(true);
            scene->addChild(card);
            LayoutWidget* cover = wholeScreenCover();
            scene->addChild(cover);
            return std::make_pair(scene, std::make_pair(card, cover));
        };
        open(100, 100);
        const auto built = build(10);
        ImageNode* card = built.second.first;
        LayoutWidget* cover = built.second.second;
        cover->runAction(Sequence::create(Delay::create(0.5f), FadeOut::create(0.2f)));
        runner_.run(built.first);
        double t = 0.0;
        while (cover->opacity() == 255 && t < 1.0) {
            runner_.step(1.0 / 30);
            t += 1.0 / 30;
            if (c.moveAt >= 0 && std::abs(t - c.moveAt) < 1e-3)
                card->setPositionX(40);
        }
        ASSERT_LT(cover->opacity(), 255) << "the fade began";
        const int calls = runner_.view()->renderer()->drawCalls();
        if (GetParam() == RenderDriver::Software) {
            if (c.putsItBack)
                EXPECT_EQ(calls, 2) << "the kept table and the cover";
            else
                EXPECT_GT(calls, 2) << "the table is drawn again";
        }
        const golden::Picture faded = frame();
        const uint8_t opacity = cover->opacity();

        open(100, 100);
        const auto afresh = build(c.moveAt >= 0 ? 40 : 10);
        afresh.second.second->setOpacity(opacity);
        runner_.run(afresh.first);
        EXPECT_EQ(differingPixels(faded, frame()), 0) << "the same frame drawn afresh";
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RenderRunner, ::testing::Values(RenderDriver::OpenGL, RenderDriver::Software),
                         [](const ::testing::TestParamInfo<RenderDriver>& i) { return testsupport::driverLabel(i.param); });
