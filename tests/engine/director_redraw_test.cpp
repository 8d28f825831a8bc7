/*
 * Checks that the director draws a frame only when something on screen has changed, by comparing
 * its count of drawn frames before and after a number of steps. The fixture puts up a scene of
 * several node kinds and draws it once, so each test starts at rest. A test then makes a change,
 * steps a few times and expects one frame, or none if the picture stays the same. Several steps
 * are used after a change because a redraw request that is never cleared would show up as extra
 * frames.
 */
#include "EngineTest.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/View.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/ParticleBurst.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/ListView.h"

#include "engine/render_support.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

// A view that draws nothing: the director's count of drawn frames is what the tests read.
class BlankView : public View {
public:
    BlankView() : View("blank") {}
    Size frameSize() const override { return Size(720, 1280); }
    bool processEvents() override { return true; }
    void render(Scene*) override {}
};

// A scene with one node of each drawable kind, drawn once and then left to rest.
class DirectorRedraw : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BlankView* view = new BlankView;
        director()->setView(view);
        // The director holds the view from here on, so the reference that came with new is given
        // up.
        view->release();
        node_ = ColorLayer::create(Rgba8(200, 0, 0, 255), 50, 50);
        text_ = TextNode::create("12:34", "Arial", 30);
        image_ = ImageNode::createWithTexture(rendertest::checkerboard());
        drawing_ = DrawNode::create();
        button_ = Button::create();
        panel_ = LayoutWidget::create();
        panel_->setContentSize(Size(80, 80));
        for (Node* n : std::vector<Node*>{node_, text_, image_, drawing_, button_, panel_})
            scene_->addChild(n);
        button_->setContentSize(Size(100, 100));
        button_->setPosition(300, 300);
        // Uses up the redraw caused by building the scene. Without it, the first count in each
        // test would include that frame.
        director()->step(0.0);
    }

    // Frames drawn by count steps of dt after the ones before.
    uint64_t framesOver(int count, double dt) {
        // Working with a difference keeps the setup frame and earlier changes out of the result.
        // Each step adds at most one, so the result lies between 0 and count.
        const uint64_t before = director()->drawnFrameCount();
        steps(count, dt);
        return director()->drawnFrameCount() - before;
    }

public:
    // The change cases below reach the nodes.
    Node* node_ = nullptr;
    TextNode* text_ = nullptr;
    ImageNode* image_ = nullptr;
    DrawNode* drawing_ = nullptr;
    Button* button_ = nullptr;
    LayoutWidget* panel_ = nullptr;
};

// One row of the change table. The change gets the fixture and not a node, so it finds whatever
// node_ points to when it is called, even after the loop has replaced it.
struct ChangeCase {
    const char* what;
    std::function<void(DirectorRedraw&)> change;
    // Whether doing it twice sets the same value (adding a shape or a child is a new change,
    // and a removed child is gone).
    bool settles = true;
};

} // namespace

TEST_F(DirectorRedraw, TheFirstStepDrawsAndARestDrawsNothing) {
    EXPECT_EQ(director()->drawnFrameCount(), 1u);
    // 300 steps of 1/30 s are ten seconds of rest; the same span gives the 0.5 s timer below its
    // 20 ticks.
    EXPECT_EQ(framesOver(300, 1.0 / 30), 0u);
    // A timer that changes nothing on screen draws nothing either.
    int ticks = 0;
    scene_->schedule([&](float) { ++ticks; }, 0.5f, "tick");
    EXPECT_EQ(framesOver(300, 1.0 / 30), 0u);
    EXPECT_EQ(ticks, 20);
}

TEST_F(DirectorRedraw, EachChangeOnScreenDrawsOneFrameAndTheSameValueNone) {
    // Made once outside the table, so that applying the picture case twice sets the very same
    // texture. The four bytes are one white RGBA pixel.
    Texture* other = TextureCache::instance().addPixels("test:white", 1, 1, std::vector<unsigned char>(4, 255).data());
    // The order matters for the nodes that are not renewed between cases: the background case
    // needs the panel on screen, so the case that removes it comes last.
    const std::vector<ChangeCase> cases = {
        {"position", [](DirectorRedraw& t) { t.node_->setPosition(10, 20); }},
        {"position x", [](DirectorRedraw& t) { t.node_->setPositionX(30); }},
        {"anchor", [](DirectorRedraw& t) { t.node_->setAnchorPoint(Vec2(0.5f, 0.5f)); }},
        {"content size", [](DirectorRedraw& t) { t.node_->setContentSize(Size(40, 50)); }},
        {"scale", [](DirectorRedraw& t) { t.node_->setScale(2.0f); }},
        {"rotation", [](DirectorRedraw& t) { t.node_->setRotation(45); }},
        {"card turn", [](DirectorRedraw& t) { t.node_->setRotationY(90); }},
        {"orbit view",
         [](DirectorRedraw& t) {
             t.node_->setOrbitView(OrbitView{1, 30, 0});
         }},
        {"opacity", [](DirectorRedraw& t) { t.node_->setOpacity(128); }},
        {"colour", [](DirectorRedraw& t) { t.node_->setColor(Rgb8(255, 0, 0)); }},
        {"cascade", [](DirectorRedraw& t) { t.node_->setCascadeOpacityEnabled(true); }},
        {"visibility", [](DirectorRedraw& t) { t.node_->setVisible(false); }},
        {"z-order", [](DirectorRedraw& t) { t.node_->setLocalZOrder(5); }},
        {"text", [](DirectorRedraw& t) { t.text_->setText("12:35"); }},
        {"text colour", [](DirectorRedraw& t) { t.text_->setTextColor(Rgba8(0, 0, 0, 255)); }},
        {"font size", [](DirectorRedraw& t) { t.text_->setFontSize(40); }},
        {"picture", [other](DirectorRedraw& t) { t.image_->setTexture(other, false); }},
        {"drawing",
         [](DirectorRedraw& t) {
             t.drawing_->addFilledPolygon({{0, 0}, {10, 0}, {10, 10}}, RgbaF(1, 0, 0, 1));
         },
         false},
        {"background", [](DirectorRedraw& t) { t.panel_->setBackgroundColor(RgbaF(0, 0, 1, 1)); }},
        {"child added", [](DirectorRedraw& t) { t.node_->addChild(ColorLayer::create(Rgba8(0, 0, 200, 255), 10, 10)); },
         false},
        {"child removed", [](DirectorRedraw& t) { t.panel_->removeFromParent(); }, false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh square on screen.
        scene_->removeChild(node_);
        node_ = ColorLayer::create(Rgba8(200, 0, 0, 255), 50, 50);
        scene_->addChild(node_);
        // Draws the exchanged square now, so its frame is not counted as the change's.
        steps(1, 0.1);
        c.change(*this);
        // The first of the three steps draws the change and the other two must find nothing left
        // to do.
        EXPECT_EQ(framesOver(3, 0.1), 1u);
        if (c.settles) {
            c.change(*this);
            EXPECT_EQ(framesOver(3, 0.1), 0u) << "the same value again";
        }
    }
}

TEST_F(DirectorRedraw, ClearingADrawingDrawsOnceAndClearingNothingNever) {
    drawing_->addSegment({0, 0}, {10, 10}, 2, RgbaF(1, 1, 1, 1));
    EXPECT_EQ(framesOver(1, 0.1), 1u);
    drawing_->clear();
    EXPECT_EQ(framesOver(2, 0.1), 1u);
    // The drawing is already empty, so this clear changes no pixel and must not ask for a frame.
    drawing_->clear();
    EXPECT_EQ(framesOver(2, 0.1), 0u);
}

TEST_F(DirectorRedraw, APressedButtonDrawsOnPressAndOnRelease) {
    // The position lies on the button, as the returned true confirms. The press changes its look
    // once; holding it through the second step draws nothing more.
    EXPECT_TRUE(director()->input().touchBegan(0, Vec2(350, 350)));
    EXPECT_EQ(framesOver(2, 0.1), 1u);
    director()->input().touchEnded(0, Vec2(350, 350));
    EXPECT_EQ(framesOver(2, 0.1), 1u);
}

// In steps of 0.1 s the first move takes steps 1 to 3, the delay steps 4 to 8 and the second move
// steps 9 and 10. The three counts below cover steps 1 to 4, 5 to 8 and 9 to 10.
TEST_F(DirectorRedraw, AMoveDrawsEveryFrameWhileItRunsAndAPauseNone) {
    node_->runAction(
        Sequence::create({MoveTo::create(0.3f, Vec2(90, 0)), Delay::create(0.5f), MoveTo::create(0.2f, Vec2(0, 0))}));
    // Three steps reach the end of the move; the fourth is the first of the pause.
    EXPECT_EQ(framesOver(4, 0.1), 3u);
    // Waiting in place changes nothing on screen.
    EXPECT_EQ(framesOver(4, 0.1), 0u);
    EXPECT_EQ(framesOver(2, 0.1), 2u);
    EXPECT_EQ(node_->runningActionCount(), 0u);
    EXPECT_EQ(framesOver(10, 0.1), 0u);
}

TEST_F(DirectorRedraw, AParticleBurstDrawsUntilItsLastParticleIsGone) {
    ParticleBurst::Settings s;
    s.count = 10;
    s.duration = 0.1f;
    s.life = 0.5f;
    // Without variance each particle lives the same 0.5 s, which gives the lower bound of five
    // steps checked below.
    s.lifeVariance = 0.0f;
    s.seed = 7;
    ParticleBurst* burst = ParticleBurst::createWithTexture(rendertest::checkerboard(), s);
    // The burst leaves its parent by itself when it is done. This extra reference keeps it alive
    // so that parent can still be asked afterwards, and is given back at the end.
    burst->retain();
    scene_->addChild(burst);
    int drawn = 0;
    int steps = 0;
    // The limit of 100 steps ends the test with a failure if the burst never goes away.
    while (burst->parent() && steps < 100) {
        drawn += static_cast<int>(framesOver(1, 0.1));
        ++steps;
    }
    EXPECT_FALSE(burst->parent());
    // Every step of its life drew, the one that removed it included.
    EXPECT_EQ(drawn, steps);
    EXPECT_GE(steps, 5);
    EXPECT_EQ(framesOver(10, 0.1), 0u);
    burst->release();
}

TEST_F(DirectorRedraw, ChangesToNodesThatDrawNothingDrawNoFrame) {
    Node* empty = Node::create();
    scene_->addChild(empty);
    node_->setVisible(false);
    // Hiding the square is a visible change and takes this one frame, which also uses up anything
    // that adding the empty node asked for. Moves of either node after that must stay without
    // effect.
    EXPECT_EQ(framesOver(1, 0.1), 1u);
    empty->setPosition(100, 100);
    node_->setPosition(300, 300);
    EXPECT_EQ(framesOver(2, 0.1), 0u);
    // Off the scene nothing is drawn either.
    Node* away = ColorLayer::create(Rgba8(0, 0, 0, 255), 10, 10);
    away->setPosition(5, 5);
    EXPECT_EQ(framesOver(1, 0.1), 0u);
}

TEST_F(DirectorRedraw, TheViewAskingOrANewGeometryOrSceneDrawsAgain) {
    director()->requestRedraw();
    EXPECT_EQ(framesOver(3, 0.1), 1u);
    director()->setFrameSize(Size(1080, 1920));
    EXPECT_EQ(framesOver(3, 0.1), 1u);
    // The new scene is empty, yet it needs a frame, since the old picture would otherwise stay up.
    director()->replaceScene(Scene::create());
    EXPECT_EQ(framesOver(3, 0.1), 1u);
}

TEST_F(DirectorRedraw, AScrolledListDrawsOnce) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 100));
    // Five items of 60 units are at least 300 high in a list of 100, so an offset of 50 is within
    // the range that can be scrolled.
    for (int i = 0; i < 5; ++i) {
        Widget* item = LayoutWidget::create();
        item->setContentSize(Size(200, 60));
        list->pushBackItem(item);
    }
    scene_->addChild(list);
    // Takes the frame for adding the list, so the next count belongs to the scrolling.
    EXPECT_EQ(framesOver(1, 0.1), 1u);
    list->setScrollOffset(50);
    EXPECT_EQ(framesOver(3, 0.1), 1u);
    list->setScrollOffset(50);
    EXPECT_EQ(framesOver(3, 0.1), 0u);
}
