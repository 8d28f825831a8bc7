#include "engine/actions/MoveTo.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/render/NodePicture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include "engine/render_support.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace engine;
using testsupport::DriverSceneTest;

namespace {

// A node drawn as a picture against the same node drawn as it is: a card-like subtree of a
// white rounded shape with an outline, a scaled picture, a half-transparent picture over the
// edge and a text, on a 150 x 100 output with a design height of 130 (so that design units
// fall on fractions of a pixel).
class RenderPicture : public DriverSceneTest {
protected:
    void SetUp() override {
        open(150, 100);
        Director::instance()->setDesignResolution(Size(195, 130), ResolutionPolicy::FixedHeight);
        scene_ = Scene::create();
        scene_->addChild(ColorLayer::create(Rgba8(24, 110, 66, 255), 200, 130));
        card_ = makeCard(&label_);
        card_->setPosition(60.3f, 64.7f);
        scene_->addChild(card_);
        runner_.run(scene_);
    }

    // A card-like node (a rounded white shape with an outline, pictures and a text); label
    // receives its text when not null.
    static DrawNode* makeCard(TextNode** label) {
        DrawNode* card_ = DrawNode::create();
        card_->setContentSize(Size(40, 60));
        card_->setAnchorPoint(Vec2(0.5f, 0.5f));
        card_->setLineWidth(2.0f);
        const std::vector<Vec2> corners = {{0, 3}, {3, 0}, {37, 0}, {40, 3}, {40, 57}, {37, 60}, {3, 60}, {0, 57}};
        card_->addFilledPolygon(corners, RgbaF(1, 1, 1, 1));
        card_->addPolygonOutline(corners, RgbaF(0, 0, 0, 1));
        ImageNode* art = ImageNode::createWithTexture(rendertest::checkerboard());
        art->setContentSize(Size(23.3f, 31.7f));
        art->setPosition(8.4f, 6.2f);
        card_->addChild(art);
        ImageNode* corner = ImageNode::createWithTexture(rendertest::checkerboard());
        corner->setContentSize(Size(10, 10));
        corner->setOpacity(120);
        corner->setPosition(34, 54);
        card_->addChild(corner);
        TextNode* text = TextNode::create("10", "Arial", 12);
        text->setTextColor(Rgba8(255, 0, 0, 255));
        text->setAnchorPoint(Vec2(0, 1));
        text->setPosition(2, 60);
        card_->addChild(text);
        if (label)
            *label = text;
        return card_;
    }

    // Pixels that differ by more than tolerance in any channel.
    static int differing(const golden::Picture& a, const golden::Picture& b, int tolerance) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
            bool off = false;
            for (size_t c = 0; c < 3; ++c)
                off |= std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance;
            n += off ? 1 : 0;
        }
        return n;
    }

    // The frame with the cards drawn as they are, then as pictures, with the same state.
    std::pair<golden::Picture, golden::Picture> bothWays(const std::vector<Node*>& cards) {
        for (Node* card : cards)
            card->setDrawnAsPicture(false);
        runner_.step(0.1);
        const golden::Picture direct = frame();
        for (Node* card : cards)
            card->setDrawnAsPicture(true);
        runner_.step(0.1);
        return {direct, frame()};
    }
    std::pair<golden::Picture, golden::Picture> bothWays() { return bothWays({card_}); }

    // Steps frames until count pictures more than made are made, each frame making perFrame
    // of them while that many wait, then one more that makes none.
    void expectMadeAFewAFrame(uint64_t made, size_t count, int perFrame) {
        const uint64_t all = made + count;
        for (uint64_t before = made; before < all;) {
            runner_.step(0.1);
            const uint64_t now = NodePicture::madeCount();
            EXPECT_EQ(now, std::min<uint64_t>(all, before + perFrame));
            if (now == before)
                return;
            before = now;
        }
        runner_.step(0.1);
        EXPECT_EQ(NodePicture::madeCount(), all);
    }

    // A copy of the card on the scene at place.
    DrawNode* addCard(const Vec2& place) {
        DrawNode* card = makeCard(nullptr);
        card->setPosition(place.x, place.y);
        card->setDrawnAsPicture(true);
        scene_->addChild(card);
        return card;
    }

    Scene* scene_ = nullptr;
    DrawNode* card_ = nullptr;
    TextNode* label_ = nullptr;
};

TEST_P(RenderPicture, AtRestThePictureShowsWhatDrawingTheSubtreeShows) {
    const std::vector<std::pair<const char*, std::function<void()>>> places = {
        {"on a fraction of a pixel", [] {}},
        {"elsewhere on another fraction", [&] { card_->setPosition(101.9f, 40.35f); }},
        {"in a partial frame", [&] { card_->setPosition(30.15f, 70.6f); }},
        {"with a changed text", [&] { label_->setText("Q"); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.first);
        place.second();
        const auto frames = bothWays();
        // Blending over transparent and then over the table rounds a little apart from blending
        // over the table at once, where pictures are not opaque.
        EXPECT_EQ(differing(frames.first, frames.second, 3), 0);
    }
}

TEST_P(RenderPicture, ThePictureIsMadeOnlyWhenTheSubtreeChanges) {
    card_->setDrawnAsPicture(true);
    runner_.step(0.1);
    const uint64_t made = NodePicture::madeCount();
    const std::vector<std::tuple<const char*, std::function<void()>, bool>> changes = {
        {"moved by whole pixels", [&] { card_->setPosition(card_->position() + Vec2(2.6f, 1.3f)); }, false},
        {"raised", [&] { card_->setLocalZOrder(3); }, false},
        {"hidden and shown", [&] { card_->setVisible(false); }, false},
        {"shown", [&] { card_->setVisible(true); }, false},
        {"its text changed", [&] { label_->setText("J"); }, true},
        {"a child moved", [&] { label_->setPosition(3, 60); }, true},
        {"a shape added", [&] { card_->addFilledPolygon({{5, 5}, {9, 5}, {7, 9}}, RgbaF(1, 0, 0, 1)); }, true},
        {"turned", [&] { card_->setRotation(25); }, false},
        {"turned back", [&] { card_->setRotation(0); }, false},
        {"come to rest on another fraction of a pixel", [&] { card_->setPosition(card_->position() + Vec2(0.5f, 0)); },
         true},
    };
    uint64_t expected = made;
    for (const auto& change : changes) {
        SCOPED_TRACE(std::get<0>(change));
        std::get<1>(change)();
        runner_.step(0.1);
        expected += std::get<2>(change) ? 1 : 0;
        EXPECT_EQ(NodePicture::madeCount(), expected);
    }
}

TEST_P(RenderPicture, AMovingPictureIsCopiedAndMadeAgainWhereItStops) {
    card_->setDrawnAsPicture(true);
    runner_.step(0.1);
    const uint64_t made = NodePicture::madeCount();
    card_->runAction(MoveTo::create(1.0f, Vec2(120.7f, 50.1f)));
    for (int i = 0; i < 9; ++i)
        runner_.step(0.1);
    EXPECT_EQ(NodePicture::madeCount(), made) << "copied to the nearest pixel on its way";
    runner_.step(0.1);
    EXPECT_EQ(NodePicture::madeCount(), made + 1) << "made again where it stopped";
    const golden::Picture atRest = frame();
    card_->setDrawnAsPicture(false);
    runner_.step(0.1);
    EXPECT_EQ(differing(frame(), atRest, 3), 0);
}

TEST_P(RenderPicture, NodesOfOneKeyOnOneFractionOfAPixelShareATexture) {
    // 13 design units are 10 pixels: the copy 13 units away stands on the card's fraction.
    card_->setPictureKey("card");
    DrawNode* copy = addCard(card_->position() + Vec2(13, 13));
    copy->setPictureKey("card");
    const std::vector<std::tuple<const char*, std::function<void()>, size_t>> steps = {
        {"on the same fraction", [] {}, 1},
        {"on another fraction", [&] { copy->setPosition(copy->position() + Vec2(0.6f, 0)); }, 2},
        {"back on the same fraction", [&] { copy->setPosition(card_->position() + Vec2(26, 0)); }, 1},
        {"given another key", [&] { copy->setPictureKey("other card"); }, 2},
        {"both of the new key", [&] { card_->setPictureKey("other card"); }, 1},
        {"one without a key", [&] { copy->setPictureKey(""); }, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::get<0>(step));
        std::get<1>(step)();
        runner_.step(0.1);
        EXPECT_EQ(NodePicture::textureCount(), std::get<2>(step));
        const auto frames = bothWays({card_, copy});
        EXPECT_EQ(differing(frames.first, frames.second, 3), 0);
    }
}

TEST_P(RenderPicture, OfManyNodesComingToRestAFewAreMadeAgainEachFrame) {
    std::vector<Node*> cards;
    for (int i = 0; i < 7; ++i)
        cards.push_back(addCard(Vec2(25.3f + 20 * i, 40.2f + 5 * i)));
    runner_.step(0.1);
    const uint64_t made = NodePicture::madeCount();
    for (Node* card : cards)
        card->setPosition(card->position() + Vec2(0.37f, 0.41f));
    expectMadeAFewAFrame(made, cards.size(), NodePicture::kRestingMakesPerFrame);
    const golden::Picture atRest = frame();
    for (Node* card : cards)
        card->setDrawnAsPicture(false);
    runner_.step(0.1);
    EXPECT_EQ(differing(frame(), atRest, 3), 0) << "each exact where it stopped";
}

TEST_P(RenderPicture, OfManyNodesOfOneKeyFirstShownAFewAreMadeEachFrame) {
    // Seven copies on seven fractions of a pixel appear at once: the first texture made stands
    // in for those that wait their turn.
    std::vector<Node*> cards;
    for (int i = 0; i < 7; ++i) {
        cards.push_back(addCard(Vec2(25.67f + 20 * i, 40.61f + 5 * i)));
        cards.back()->setDrawnAsPicture(false);
    }
    runner_.step(0.1);
    const uint64_t made = NodePicture::madeCount();
    for (Node* card : cards) {
        card->setPictureKey("card");
        card->setDrawnAsPicture(true);
    }
    expectMadeAFewAFrame(made, cards.size(), NodePicture::kFirstShownMakesPerFrame);
    const golden::Picture shown = frame();
    for (Node* card : cards)
        card->setDrawnAsPicture(false);
    runner_.step(0.1);
    EXPECT_EQ(differing(frame(), shown, 3), 0) << "each exact on its own fraction";
}

TEST_P(RenderPicture, ATurnedPictureCoversTheTurnedPlace) {
    card_->setDrawnAsPicture(true);
    card_->setRotation(90);
    runner_.step(0.1);
    const golden::Picture p = frame();
    // Turned a quarter about its centre (60.3, 64.7): 60 wide and 40 high in design units,
    // 46 x 31 pixels around pixel (46.4, 49.8).
    const float scale = 100.0f / 130.0f;
    const int cx = static_cast<int>(60.3f * scale), cy = static_cast<int>(64.7f * scale);
    EXPECT_EQ(at(p, cx - 20, cy)[0], 255) << "the card's white reaches out sideways";
    EXPECT_EQ(at(p, cx, cy + 20)[0], 24) << "the table shows above the turned card";
}

INSTANTIATE_TEST_SUITE_P(Drivers, RenderPicture, ::testing::Values(RenderDriver::OpenGL, RenderDriver::Software),
                         [](const ::testing::TestParamInfo<RenderDriver>& i) { return testsupport::driverLabel(i.param); });

} // namespace
