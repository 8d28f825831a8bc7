#include "engine/backends/headless/HeadlessView.h"
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/ParticleBurst.h"
#include "engine/nodes/TextNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/ListView.h"

#include "engine/render_support.h"

#include <cmath>

using namespace engine;
using testsupport::DriverSceneTest;

namespace {

// Corners of a rounded rectangle, as the game builds its cards: 4 corners of s + 1 points.
std::vector<Vec2> roundedRect(float w, float h, float r, int s) {
    std::vector<Vec2> pts;
    auto corner = [&](float cx, float cy, float start) {
        for (int i = 0; i <= s; ++i) {
            const float a = start - static_cast<float>(M_PI / 2) * i / s;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    corner(r, h - r, static_cast<float>(M_PI));
    corner(w - r, h - r, static_cast<float>(M_PI / 2));
    corner(w - r, r, 0.0f);
    corner(r, r, static_cast<float>(-M_PI / 2));
    return pts;
}

// A card-like draw node: the outline is added before the fill and must still show on top.
DrawNode* card(const char* rank, const char* suit) {
    DrawNode* node = DrawNode::create();
    node->setContentSize(Size(50, 75));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setLineWidth(2);
    const std::vector<Vec2> shape = roundedRect(50, 75, 6, 10);
    node->addPolygonOutline(shape, RgbaF(0, 0, 0, 1));
    node->addFilledPolygon(shape, RgbaF(1, 1, 1, 1));
    TextNode* label = TextNode::create(rank, "Arial", 16);
    label->setTextColor(Rgba8(220, 0, 0, 255));
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(4, 73);
    node->addChild(label);
    TextNode* big = TextNode::create(suit, "Arial", 34);
    big->setTextColor(Rgba8(220, 0, 0, 255));
    big->setPosition(25, 32);
    node->addChild(big);
    return node;
}

} // namespace

class RenderScene : public DriverSceneTest {};

TEST_P(RenderScene, CardsPicturesTextListAndParticles) {
    open(240, 160);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(20, 90, 50, 255), 240, 160));

    DrawNode* flat = card("A", "\u2665");
    flat->setPosition(35, 80);
    scene->addChild(flat);
    // Half turned about its vertical axis: squashed to half its width.
    DrawNode* turning = card("K", "\u2660");
    turning->setPosition(85, 80);
    turning->setRotationY(60);
    scene->addChild(turning);
    // Tilted towards the viewer by the orbit camera: squashed to half its height.
    DrawNode* tilted = card("Q", "\u2666");
    tilted->setPosition(125, 80);
    tilted->setOrbitView(OrbitView{1.0f, 60.0f, 90.0f});
    scene->addChild(tilted);

    ImageNode* picture = ImageNode::createWithTexture(rendertest::checkerboard());
    picture->setPosition(200, 130);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setRotation(30);
    picture->setScale(1.5f);
    picture->setOpacity(200);
    scene->addChild(picture);

    TextNode* suits = TextNode::create("\u2663\u2666\u2665\u2660", "Arial", 22);
    suits->setPosition(60, 20);
    suits->setColor(Rgb8(255, 230, 120));
    scene->addChild(suits);

    ListView* list = ListView::create();
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(160, 20);
    list->setContentSize(Size(70, 60));
    list->setItemMargin(5);
    const RgbaF colours[4] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.9f, 0.2f, 1}, {0.2f, 0.2f, 0.9f, 1}, {0.9f, 0.9f, 0.2f, 1}};
    for (const RgbaF& c : colours) {
        LayoutWidget* row = LayoutWidget::create();
        row->setContentSize(Size(60, 25));
        row->setBackgroundColor(c);
        list->pushBackItem(row);
    }
    list->setScrollOffset(10);
    scene->addChild(list);

    ParticleBurst::Settings burst;
    burst.count = 20;
    burst.life = 1.0f;
    burst.lifeVariance = 0.0f;
    burst.startSize = 8;
    burst.endSize = 4;
    burst.seed = 7;
    ParticleBurst* particles = ParticleBurst::createWithTexture(rendertest::checkerboard(), burst);
    particles->setPosition(200, 60);
    scene->addChild(particles);

    runner_.run(scene);
    runner_.step(0.15);
    expectGolden("engine", "scene_cards_text_list_particles");

    const golden::Picture p = frame();
    // The outline (added first) lies over the fill at the card's left edge; the middle is white.
    EXPECT_LT(at(p, 10, 80)[0], 60);
    EXPECT_GT(at(p, 20, 60)[1], 230);
    // The turned card spans half its width: 85 +- 12.5.
    EXPECT_GT(at(p, 80, 60)[1], 230);
    EXPECT_EQ(at(p, 101, 60)[1], 90);
    // The tilted card spans half its height: 80 +- 19.
    EXPECT_GT(at(p, 125, 95)[1], 230);
    EXPECT_EQ(at(p, 125, 102)[1], 90);
    // The list shows its first row scrolled up by 10 and clips the rows below its bottom.
    EXPECT_GT(at(p, 190, 75)[0], 200);
    EXPECT_EQ(at(p, 190, 15)[1], 90);
}

TEST_P(RenderScene, HiddenNodesAndTransparentOnesDrawNothing) {
    open(40, 40);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(0, 0, 0, 255), 40, 40));
    ColorLayer* hidden = ColorLayer::create(Rgba8(255, 0, 0, 255), 40, 40);
    hidden->setVisible(false);
    scene->addChild(hidden);
    Node* faded = Node::create();
    faded->setOpacity(0);
    faded->addChild(ColorLayer::create(Rgba8(0, 255, 0, 255), 40, 40));
    scene->addChild(faded);
    runner_.run(scene);
    const golden::Picture p = frame();
    EXPECT_EQ(at(p, 20, 20)[0], 0);
    EXPECT_EQ(at(p, 20, 20)[1], 0);
}

TEST_P(RenderScene, ZOrderDecidesWhatIsOnTop) {
    open(40, 40);
    Scene* scene = Scene::create();
    ColorLayer* red = ColorLayer::create(Rgba8(255, 0, 0, 255), 40, 40);
    ColorLayer* blue = ColorLayer::create(Rgba8(0, 0, 255, 255), 40, 40);
    scene->addChild(red, 5);
    scene->addChild(blue, 1);
    // A child with a negative z-order is drawn under its parent.
    ColorLayer* green = ColorLayer::create(Rgba8(0, 255, 0, 255), 20, 20);
    red->addChild(green, -1);
    runner_.run(scene);
    golden::Picture p = frame();
    EXPECT_EQ(at(p, 10, 10)[0], 255);
    EXPECT_EQ(at(p, 10, 10)[1], 0);
    red->setLocalZOrder(0);
    runner_.step(0);
    p = frame();
    EXPECT_EQ(at(p, 30, 30)[2], 255);
}

TEST_P(RenderScene, ScreenshotIsThePngOfTheLastFrame) {
    open(32, 24);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(10, 200, 30, 255), 32, 24));
    runner_.run(scene);
    const std::string path = std::string(QM_BUILD_DIR) + "/backend-screenshot-" + driver_ + ".png";
    ASSERT_TRUE(runner_.screenshot(path));
    golden::Picture shot;
    ASSERT_TRUE(golden::loadPicture(path, shot));
    ASSERT_EQ(shot.width, 32);
    ASSERT_EQ(shot.height, 24);
    EXPECT_EQ(shot.rgba[1], 200);
}

TEST_P(RenderScene, AScreenshotTallerThanTheBandsItIsReadInHoldsEveryRowInPlace) {
    // 150 rows (more than two bands of 64, the last one short) of stripes 7 rows high, each
    // of its own colour.
    open(40, 150);
    Scene* scene = Scene::create();
    for (int stripe = 0; stripe * 7 < 150; ++stripe) {
        const Rgba8 color(static_cast<uint8_t>(stripe * 11), static_cast<uint8_t>(255 - stripe * 9),
                          static_cast<uint8_t>(stripe * 5), 255);
        ColorLayer* layer = ColorLayer::create(color, 40, 7);
        layer->setPosition(0, static_cast<float>(stripe * 7));
        scene->addChild(layer);
    }
    runner_.run(scene);
    const std::string path = std::string(QM_BUILD_DIR) + "/backend-screenshot-bands-" + driver_ + ".png";
    ASSERT_TRUE(runner_.screenshot(path));
    golden::Picture shot;
    ASSERT_TRUE(golden::loadPicture(path, shot));
    const golden::Picture shown = frame();
    ASSERT_EQ(shot.width, shown.width);
    ASSERT_EQ(shot.height, shown.height);
    EXPECT_TRUE(shot.rgba == shown.rgba) << "the screenshot is the frame, row for row";
}

TEST_P(RenderScene, APanelMadeReadyWhileHiddenShowsAsDrawnWithNothingLeftToMake) {
    // 100 pixels for 130 design units: pictures are drawn scaled. The panel is hidden and
    // see-through while it is made ready, as the win panel is before it fades in.
    struct Case {
        const char* what;
        bool prepared;
    };
    for (const Case& c : {Case{"shown as it is", false}, Case{"made ready first", true}}) {
        SCOPED_TRACE(c.what);
        open(150, 100);
        Director::instance()->setDesignResolution(Size(195, 130), ResolutionPolicy::FixedHeight);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Rgba8(24, 110, 66, 255), 200, 130));
        ColorLayer* mover = ColorLayer::create(Rgba8(200, 200, 0, 255), 10, 10);
        scene->addChild(mover);
        Node* panel = Node::create();
        panel->setPosition(40.3f, 30.6f);
        panel->setVisible(false);
        panel->setOpacity(0);
        panel->setCascadeOpacityEnabled(true);
        ImageNode* back = ImageNode::createWithTexture(rendertest::checkerboard());
        back->setContentSize(Size(70.3f, 50.2f));
        panel->addChild(back);
        // A picture of its own: a picture keeps one scaled copy, of the size last drawn.
        std::vector<unsigned char> red(8 * 8 * 4);
        for (size_t i = 0; i < red.size(); i += 4) {
            red[i] = 230;
            red[i + 3] = i % 12 == 0 ? 128 : 255;
        }
        Texture* redPicture = TextureCache::instance().find("test:red");
        if (!redPicture)
            redPicture = TextureCache::instance().addPixels("test:red", 8, 8, red.data());
        ImageNode* badge = ImageNode::createWithTexture(redPicture);
        badge->setContentSize(Size(21.0f, 13.0f));
        badge->setPosition(10, 30);
        back->addChild(badge);
        scene->addChild(panel);
        runner_.run(scene);
        runner_.step(0.1);
        if (c.prepared)
            SceneDrawer::prepareAhead(panel);
        mover->setPosition(1, 1);
        runner_.step(0.1);
        panel->setVisible(true);
        panel->setOpacity(255);
        runner_.step(0.1);
        const Renderer* renderer = runner_.view()->renderer();
        if (driver_ == "software") {
            EXPECT_EQ(renderer->madeNothing(), c.prepared) << "the scaled copies were there already";
        }
        const golden::Picture shown = frame();
        // The same frame drawn whole.
        Director::instance()->requestRedraw();
        runner_.step(0.1);
        EXPECT_TRUE(frame().rgba == shown.rgba);
        Director::instance()->reset();
        runner_.close();
    }
}

TEST_P(RenderScene, ADimLayerNewOverTheWholeScreenShowsWhatAWholeFrameShows) {
    // A dialog opens: a see-through layer over everything with a panel on it, while a box
    // beneath moves or not in the same frame (and a bar at the far corner with it, as the
    // score bar changes when a card lands), and the panel moves in the next one.
    struct Case {
        const char* what;
        bool moveBeneath;
        bool moveFarCorner;
    };
    for (const Case& c : {Case{"nothing else changes", false, false}, Case{"a box beneath moves too", true, false},
                          Case{"two changes far apart beneath", true, true}}) {
        SCOPED_TRACE(c.what);
        open(120, 90);
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create(Rgba8(24, 110, 66, 255), 120, 90));
        for (int i = 0; i < 6; ++i) {
            ImageNode* picture = ImageNode::createWithTexture(rendertest::checkerboard());
            picture->setContentSize(Size(14, 20));
            picture->setPosition(4.0f + 19 * i, 60);
            scene->addChild(picture);
        }
        ColorLayer* box = ColorLayer::create(Rgba8(230, 200, 0, 255), 10, 10);
        box->setPosition(5, 5);
        scene->addChild(box);
        ColorLayer* bar = ColorLayer::create(Rgba8(250, 250, 250, 255), 16, 4);
        bar->setPosition(100, 84);
        scene->addChild(bar);
        runner_.run(scene);
        runner_.step(0.1);
        const auto expectAsWhole = [&](const char* when) {
            const golden::Picture shown = frame();
            Director::instance()->requestRedraw();
            runner_.step(0.1);
            EXPECT_TRUE(frame().rgba == shown.rgba) << when;
        };
        ColorLayer* dim = ColorLayer::create(Rgba8(0, 0, 0, 120), 120, 90);
        ColorLayer* panel = ColorLayer::create(Rgba8(240, 240, 250, 255), 40, 30);
        panel->setPosition(40, 30);
        dim->addChild(panel);
        scene->addChild(dim);
        if (c.moveBeneath)
            box->setPosition(12, 8);
        if (c.moveFarCorner)
            bar->setContentSize(Size(12, 4));
        runner_.step(0.1);
        expectAsWhole("the frame the layer comes in");
        panel->setPosition(44, 32);
        runner_.step(0.1);
        expectAsWhole("a frame after it");
        Director::instance()->reset();
        runner_.close();
    }
}

TEST_P(RenderScene, APictureScaledFrameByFrameComesToRestAsAWholeFrameDrawsIt) {
    open(120, 90);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(24, 110, 66, 255), 120, 90));
    ImageNode* picture = ImageNode::createWithTexture(rendertest::checkerboard());
    picture->setContentSize(Size(30, 20));
    picture->setPosition(20.4f, 15.3f);
    scene->addChild(picture);
    runner_.run(scene);
    runner_.step(0.1);
    const Renderer* renderer = runner_.view()->renderer();
    // A panel popping open: a new size every frame, then none.
    for (float scale : {0.4f, 0.7f, 1.1f, 1.3f, 1.2f}) {
        picture->setScale(scale);
        runner_.step(0.1);
        if (driver_ == "software" && scale != 0.4f) {
            EXPECT_TRUE(renderer->madeNothing()) << "scaled straight onto the frame at " << scale;
        }
    }
    runner_.step(0.1);
    const golden::Picture atRest = frame();
    const uint64_t drawn = Director::instance()->drawnFrameCount();
    runner_.step(0.1);
    EXPECT_EQ(Director::instance()->drawnFrameCount(), drawn) << "nothing left to draw at rest";
    Director::instance()->requestRedraw();
    runner_.step(0.1);
    EXPECT_TRUE(frame().rgba == atRest.rgba);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RenderScene, ::testing::Values(RenderDriver::OpenGL, RenderDriver::Software),
                         [](const ::testing::TestParamInfo<RenderDriver>& i) { return testsupport::driverLabel(i.param); });

TEST_P(RenderScene, WidgetsDrawThemselves) {
    open(160, 120);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(40, 40, 60, 255), 160, 120));
    Texture* tex = rendertest::checkerboard();
    ASSERT_NE(tex, nullptr);

    // A pressed button is drawn darker; its label is the child "txt".
    Button* normal = Button::create("test:checker");
    normal->setAdaptToPicture(false);
    normal->setContentSize(Size(60, 30));
    normal->setPosition(40, 90);
    normal->setTitleText("OK", 16);
    scene->addChild(normal);
    Button* pressed = static_cast<Button*>(normal->clone());
    pressed->setPosition(120, 90);
    scene->addChild(pressed);

    // An image keeping its picture's size, and a tinted text widget.
    ImageWidget* image = ImageWidget::create("test:checker");
    image->setPosition(30, 40);
    scene->addChild(image);
    TextWidget* text = TextWidget::create("Moves 12", "Arial", 18);
    text->setPosition(105, 40);
    text->setColor(Rgb8(255, 200, 0));
    scene->addChild(text);

    runner_.run(scene);
    ASSERT_TRUE(runner_.touchBegan(120, 90));
    runner_.step(0);
    expectGolden("engine", "widgets");
    const golden::Picture p = frame();
    // Same spot of the picture: the pressed copy is darker than the normal button.
    EXPECT_LT(at(p, 95, 78)[0], at(p, 15, 78)[0]);
    EXPECT_EQ(image->contentSize(), Size(16, 16));
    runner_.touchEnded(120, 90);
}
