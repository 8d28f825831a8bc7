/*
 * Checks how TableRenderer turns cards, piles and empty spots into triangles and child nodes,
 * without running a scene. The tests without a fixture check corner points, picture names and a
 * card's y position. The fixture tests draw into a DrawNode, then count its fill and outline
 * triangles and read its image and text children in order. Expected sizes come from the same
 * SLayout the renderer was given, so the checks repeat the truncation to whole units. The choice
 * of card face and back goes through the UserSettings store, which starts fresh for each fixture
 * test.
 */
#include "table/TableRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/settings/UserSettings.h"
#include "model/Deck.h"
#include "storage/SettingsManager.h"
#include "table/SLayout.h"
#include "support/WritableDirectory.h"
#include "table/table_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::DrawNode;
using engine::ImageNode;
using engine::RgbaF;
using engine::Size;
using engine::TextNode;
using engine::Vec2;

namespace {

// The slack for floats that renderer and test may round differently, such as scaled picture
// heights.
constexpr float kTol = 1e-3f;

// ---- Rounded rectangles -------------------------------------------------------------------

TEST(RoundRect, CornerTableIsTruncated) {
    // Ten segments split the quarter circle into steps of 9 degrees and give eleven points, both
    // ends included. Entry i is (10 cos 9i, 10 sin 9i) cut to whole numbers, so the arc runs from
    // (10, 0) to (0, 10).
    const std::vector<Vec2> e = TableRenderer::cornerTable(10.0f, 10);
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[0], Vec2(10, 0));
    EXPECT_EQ(e[10], Vec2(0, 10));
    EXPECT_EQ(e[5], Vec2(7, 7)) << "10 sin 45 degrees = 7.07, truncated";
    EXPECT_EQ(e[1], Vec2(9, 1)) << "sin 81 = 0.988, cos 81 = 0.156";
    for (const Vec2& p : e) {
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
    }
    // A fractional radius loses its fraction on the straight edges.
    EXPECT_EQ(TableRenderer::cornerTable(9.5f, 10)[0], Vec2(9, 0));
}

TEST(RoundRect, PointsRunClockwiseFromTheLeftEdge) {
    // Four corners of eleven points make 44, and corner k starts at index 11k. Y grows upwards, so
    // the top edge is y = 150 and the first point on the left edge lies at 150 - 10 = 140.
    const std::vector<Vec2> p = TableRenderer::roundRectPoints(Vec2(0, 0), Vec2(100, 150), 10.0f, 10);
    ASSERT_EQ(p.size(), 44u);
    struct Case {
        size_t index;
        Vec2 point;
    };
    const Case cases[] = {
        {0, {0, 140}},   {10, {10, 150}},  // top-left corner, from the left edge to the top edge
        {11, {90, 150}}, {21, {100, 140}}, // top-right
        {22, {100, 10}}, {32, {90, 0}},    // bottom-right
        {33, {10, 0}},   {43, {0, 10}},    // bottom-left
    };
    for (const Case& c : cases)
        EXPECT_EQ(p[c.index], c.point) << "point " << c.index;
    // The corner points may be given in any order.
    EXPECT_EQ(TableRenderer::roundRectPoints(Vec2(100, 150), Vec2(0, 0), 10.0f, 10), p);
    // This pair names the other diagonal, so x and y must be put in order separately; swapping the
    // two points would not be enough.
    EXPECT_EQ(TableRenderer::roundRectPoints(Vec2(0, 150), Vec2(100, 0), 10.0f, 10), p);
}

TEST(RoundRect, SmallRadiiGiveSquareCorners) {
    // A radius below 1 truncates to 0 in the corner table, so the eleven offsets of a corner are
    // all zero.
    for (float r : {0.0f, 0.6f, 0.99f}) {
        SCOPED_TRACE(r);
        const std::vector<Vec2> p = TableRenderer::roundRectPoints(Vec2(0, 0), Vec2(40, 60), r, 10);
        ASSERT_EQ(p.size(), 44u);
        // Each corner's eleven points coincide.
        for (size_t corner = 0; corner < 4; ++corner)
            for (size_t i = 1; i <= 10; ++i)
                EXPECT_EQ(p[corner * 11 + i], p[corner * 11]);
        // The untruncated radius still places the corner centres: with r = 0.6 the first point is
        // (0.6, 59.4), so the square sits slightly inside the given rectangle.
        EXPECT_EQ(p[0], Vec2(r, 60 - r));
        EXPECT_EQ(p[22], Vec2(40 - r, r));
    }
}

TEST(RoundRect, OddArgumentsAreDrawnSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A corner has one more point than it has segments: one segment gives 4 x 2 = 8 points, and a
    // huge count is cut to kMostSegments so that the result stays bounded.
    EXPECT_EQ(TableRenderer::roundRectPoints(Vec2(0, 0), Vec2(10, 10), 2.0f, 0).size(), 8u) << "0 segments as 1";
    EXPECT_EQ(TableRenderer::roundRectPoints(Vec2(0, 0), Vec2(10, 10), 2.0f, 4000000000u).size(),
              4u * (TableRenderer::kMostSegments + 1));
    // Only the point count and finite coordinates are fixed for these radii, not the shape they
    // produce.
    for (float r : {nan, -3.0f, std::numeric_limits<float>::infinity()}) {
        const std::vector<Vec2> p = TableRenderer::roundRectPoints(Vec2(0, 0), Vec2(10, 10), r, 10);
        ASSERT_EQ(p.size(), 44u);
        for (const Vec2& q : p)
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << "radius " << r;
    }
}

// ---- Drawing into nodes -------------------------------------------------------------------

// A 720 x 1280 right-handed layout, a renderer on it and a fresh settings store; drawn nodes
// are released at the end.
class CardDrawing : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without its
    // settings directory or its layout.
    void SetUp() override {
        ASSERT_TRUE(settings_.ok());
        ASSERT_TRUE(layout.initLayoutForHand(720, 1280, false));
    }

    // Runs before the fixture's members are destroyed, so the pool lets go of the nodes while the
    // layout, renderer and scratch settings still exist.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // A card layer as the card views make it.
    DrawNode* layer() {
        // The size is the card's plus 2 each way, cut to whole units. FaceGeometry measures label
        // and picture positions from this size, not from the card's.
        DrawNode* node = DrawNode::create();
        node->setContentSize(Size(static_cast<float>(static_cast<int>(layout.cardWidth + 2)),
                                  static_cast<float>(static_cast<int>(layout.cardHeight + 2))));
        node->setLineWidth(2);
        return node;
    }

    // Looks at direct children only and keeps their order; the tests rely on the corner suit
    // coming before the centre picture.
    static std::vector<ImageNode*> pictures(DrawNode* node) {
        std::vector<ImageNode*> out;
        for (engine::Node* child : node->children())
            if (auto* picture = dynamic_cast<ImageNode*>(child))
                out.push_back(picture);
        return out;
    }

    static std::vector<std::string> pictureFiles(DrawNode* node) {
        std::vector<std::string> out;
        for (ImageNode* picture : pictures(node))
            out.push_back(picture->pictureFile());
        return out;
    }

    static std::vector<TextNode*> texts(DrawNode* node) {
        std::vector<TextNode*> out;
        for (engine::Node* child : node->children())
            if (auto* text = dynamic_cast<TextNode*>(child))
                out.push_back(text);
        return out;
    }

    // The side of the corner suit picture: three quarters of the label size cut to a whole number,
    // so 45 gives 135 / 4 = 33. The width of the centre picture depends on it too.
    int n() const { return (layout.labelSize * 3) / 4; }

    // Declared first, so the fresh settings are in place before the layout and renderer are made
    // and are given back only after both are gone.
    testsupport::WritableDirectory settings_{"table"};
    SLayout layout;
    TableRenderer renderer{&layout};
};

TEST_F(CardDrawing, FillsAndOutlinesGoWhereAsked) {
    DrawNode* filled = DrawNode::create();
    // The flag chooses between filling and outlining; one call adds only one kind of triangle.
    renderer.drawRoundRect(Vec2(0, 0), Vec2(50, 70), 5, 10, true, TableRenderer::kCardWhite, filled);
    EXPECT_GT(filled->fillTriangleCount(), 0u);
    EXPECT_EQ(filled->outlineTriangleCount(), 0u);
    DrawNode* outlined = DrawNode::create();
    renderer.drawRoundRect(Vec2(0, 0), Vec2(50, 70), 5, 10, false, TableRenderer::kOutlineBlack, outlined);
    EXPECT_EQ(outlined->fillTriangleCount(), 0u);
    EXPECT_GT(outlined->outlineTriangleCount(), 0u);
    // With no node the call must simply return; there is no result to compare.
    renderer.drawRoundRect(Vec2(0, 0), Vec2(50, 70), 5, 10, true, TableRenderer::kCardWhite, nullptr);
}

TEST_F(CardDrawing, PicturesOfEachFaceStyle) {
    struct Case {
        const char* card;
        int style;
        std::vector<std::string> files;  // corner suit first, then the centre picture
    };
    // Style 1 gives jack, queen and king their court art, style 0 shows the suit picture instead,
    // and style 2 leaves the queen with her corner suit alone. The lower cards tried keep a suit
    // picture in the centre. File names number the suits from 0 in the order C, D, H, S, and court
    // files add the rank, so QH is card_2_12.
    const Case cases[] = {
        {"QH", 1, {"gameRes/suit2.png", "gameRes/card_2_12.png"}},
        {"QH", 0, {"gameRes/suit2.png", "gameRes/suit2.png"}},
        {"QH", 2, {"gameRes/suit2.png"}},
        {"JC", 1, {"gameRes/suit0.png", "gameRes/card_0_11.png"}},
        {"KS", 1, {"gameRes/suit3.png", "gameRes/card_3_13.png"}},
        {"10D", 1, {"gameRes/suit1.png", "gameRes/suit1.png"}},
        {"AS", 0, {"gameRes/suit3.png", "gameRes/suit3.png"}},
        {"5C", 2, {"gameRes/suit0.png", "gameRes/suit0.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " style " + std::to_string(c.style));
        // A new layer for each case keeps the pictures of earlier cases out of the list.
        DrawNode* node = layer();
        renderer.drawCardInStyle(card(c.card), 0, 0, c.style, node);
        EXPECT_EQ(pictureFiles(node), c.files);
        ASSERT_EQ(texts(node).size(), 1u) << "the corner label";
    }
}

TEST_F(CardDrawing, TheStyleComesFromTheSetting) {
    DrawNode* byDefault = layer();
    // The fresh store holds no card face value, so this draws with the default, which must not
    // give court art.
    renderer.drawCard(card("KH"), 0, 0, byDefault);
    EXPECT_EQ(pictureFiles(byDefault).back(), "gameRes/suit2.png");
    // The same renderer must follow the change, so the setting has to be read when a card is drawn
    // and not kept from an earlier draw. back() is the last picture added, the centre one in this
    // style.
    engine::UserSettings::instance().setInt(SettingsManager::kCardFace, 1);
    DrawNode* court = layer();
    renderer.drawCard(card("KH"), Vec2(0.7f, 0.2f), court);
    EXPECT_EQ(pictureFiles(court).back(), "gameRes/card_2_13.png");
}

TEST_F(CardDrawing, FaceGeometry) {
    DrawNode* node = layer();
    const Size area = node->contentSize();
    renderer.drawCardInStyle(card("QH"), 0, 0, 0, node);
    EXPECT_GT(node->fillTriangleCount(), 0u);
    EXPECT_GT(node->outlineTriangleCount(), 0u);

    // The label hangs by its top left corner, 2 units from the left edge; the corner suit below
    // hangs by its top right corner, 2 units in from both edges.
    const std::vector<TextNode*> label = texts(node);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0]->text(), "Q");
    EXPECT_EQ(label[0]->fontName(), "Arial");
    EXPECT_FLOAT_EQ(label[0]->fontSize(), 45.0f);
    EXPECT_EQ(label[0]->textColor(), engine::Rgba8(255, 0, 0, 255));
    EXPECT_EQ(label[0]->anchorPoint(), Vec2(0, 1));
    EXPECT_EQ(label[0]->position(), Vec2(2, area.height));

    const std::vector<ImageNode*> pics = pictures(node);
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(n(), 33);
    EXPECT_EQ(pics[0]->contentSize(), Size(33, 33));
    EXPECT_EQ(pics[0]->anchorPoint(), Vec2(1, 1));
    EXPECT_EQ(pics[0]->position(), Vec2(area.width - 2, area.height - 2));
    // The centre suit is 20 units wider than the space left beside the corner suit, cut to a whole
    // number. Its height follows from the picture's own proportions, so it need not be square.
    const float w = static_cast<float>(static_cast<int>(layout.cardWidth - 33 + 20));
    EXPECT_NEAR(pics[1]->contentSize().width, w, kTol);
    EXPECT_NEAR(pics[1]->contentSize().height, w * pics[1]->pictureSize().height / pics[1]->pictureSize().width, kTol);
    EXPECT_EQ(pics[1]->anchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(pics[1]->position(), Vec2(area.width / 2, 5));

    DrawNode* black = layer();
    renderer.drawCardInStyle(card("KS"), 0, 0, 1, black);
    EXPECT_EQ(texts(black)[0]->textColor(), engine::Rgba8(0, 0, 0, 255));
    ImageNode* art = pictures(black)[1];
    // Court art gets no extra 20 units, and it is anchored at the bottom right, 6 units in from
    // both edges, instead of in the middle.
    const float artWidth = static_cast<float>(static_cast<int>(layout.cardWidth - 33));
    EXPECT_NEAR(art->contentSize().width, artWidth, kTol);
    EXPECT_NEAR(art->contentSize().height, artWidth * art->pictureSize().height / art->pictureSize().width, kTol)
        << "court art keeps its proportions";
    EXPECT_EQ(art->anchorPoint(), Vec2(1, 0));
    EXPECT_EQ(art->position(), Vec2(area.width - 6, 6));
}

TEST_F(CardDrawing, BackIsTheChosenPictureOverTheCardShape) {
    DrawNode* node = layer();
    // 3.9 tells truncation from rounding, which would give 4.
    renderer.drawCardBack(Vec2(3.9f, 7.2f), node);
    std::vector<ImageNode*> pics = pictures(node);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0]->pictureFile(), "gameRes/custom_cardbg_00.png");
    EXPECT_EQ(pics[0]->position(), Vec2(3, 7)) << "the point is truncated";
    EXPECT_EQ(pics[0]->anchorPoint(), Vec2(0, 0));
    EXPECT_NEAR(pics[0]->contentSize().width, layout.cardWidth, kTol);
    EXPECT_NEAR(pics[0]->contentSize().height, layout.cardHeight, kTol);
    EXPECT_GT(node->fillTriangleCount(), 0u);
    EXPECT_GT(node->outlineTriangleCount(), 0u);

    // The number is padded to two digits in the file name, so 5 picks 05, while the unset value
    // above picks 00.
    engine::UserSettings::instance().setInt(SettingsManager::kCardBackground, 5);
    DrawNode* chosen = layer();
    renderer.drawCardBack(0, 0, chosen);
    EXPECT_EQ(pictureFiles(chosen), std::vector<std::string>{"gameRes/custom_cardbg_05.png"});
}

TEST_F(CardDrawing, CompactDeckShowsOutlineBackOrTopCard) {
    DrawNode* empty = layer();
    renderer.drawDeckCompact(Deck(), Vec2(0, 0), empty);
    EXPECT_TRUE(empty->children().empty()) << "no picture on an empty pile";
    EXPECT_EQ(empty->fillTriangleCount(), 0u);
    EXPECT_GT(empty->outlineTriangleCount(), 0u);

    // Value 26 is the ace of hearts (2 x 13 + 0). No open count is set, so the card must show as
    // face down, with neither its suit picture nor a label.
    Deck placeholder(std::vector<Card>{Card(CardEnum(26))});
    DrawNode* back = layer();
    renderer.drawDeckCompact(placeholder, Vec2(0, 0), back);
    EXPECT_EQ(pictureFiles(back), std::vector<std::string>{"gameRes/custom_cardbg_00.png"});
    EXPECT_TRUE(texts(back).empty());

    // Cards are listed top first, so the one open card is the 7 of diamonds.
    Deck open(cards({"7D", "KS"}));
    open.setOpenCardsCount(1);
    DrawNode* face = layer();
    renderer.drawDeckCompact(open, Vec2(0, 0), face);
    ASSERT_EQ(texts(face).size(), 1u);
    EXPECT_EQ(texts(face)[0]->text(), "7") << "the top card's face";
}

TEST_F(CardDrawing, Spots) {
    const Vec2 centre = layout.deckLoc[0];
    // A spot is given by its centre. Its lower left corner lies half a card and 1 unit further
    // left and down, cut to whole units, and the Ace mark is measured from that corner.
    const Vec2 o(static_cast<float>(static_cast<int>(centre.x - layout.cardWidth / 2 - 1)),
                 static_cast<float>(static_cast<int>(centre.y - layout.cardHeight / 2 - 1)));

    DrawNode* deckSpot = DrawNode::create();
    // Index 4 is the first tableau pile, after the foundations 0 to 3.
    renderer.drawDeckSpot(layout.deckLoc[4], deckSpot);
    EXPECT_TRUE(deckSpot->children().empty());
    EXPECT_EQ(deckSpot->fillTriangleCount(), 0u);
    EXPECT_GT(deckSpot->outlineTriangleCount(), 0u);

    DrawNode* foundation = DrawNode::create();
    renderer.drawFoundationSpot(centre, foundation);
    EXPECT_EQ(foundation->fillTriangleCount(), 0u);
    EXPECT_GT(foundation->outlineTriangleCount(), 0u);
    const std::vector<ImageNode*> mark = pictures(foundation);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0]->pictureFile(), "gameRes/deck_A.png");
    EXPECT_EQ(mark[0]->opacity(), 100);
    // The same width rule as for the centre suit of a card, but square here; half of the space
    // left over on each side centres the mark in the spot.
    const float side = static_cast<float>(static_cast<int>(layout.cardWidth - n() + 20));
    EXPECT_EQ(mark[0]->contentSize(), Size(side, side));
    EXPECT_EQ(mark[0]->anchorPoint(), Vec2(0, 0));
    EXPECT_NEAR(mark[0]->positionX(), o.x + (layout.cardWidth - side) / 2, kTol);
    EXPECT_NEAR(mark[0]->positionY(), o.y + (layout.cardHeight - side) / 2, kTol);
}

TEST_F(CardDrawing, TableSpotsAreTheFoundationsWithTheirMarksAndTheTableauOutlines) {
    DrawNode* one = DrawNode::create();
    // One outline is counted first as the measure. Four foundations and seven tableau piles must
    // give eleven times as many triangles, which leaves none for the waste or the stock.
    renderer.drawDeckSpot(layout.deckLoc[4], one);
    DrawNode* all = DrawNode::create();
    renderer.drawTableSpots(all);
    // Eleven outlines of one size, and one Ace mark on each foundation.
    EXPECT_EQ(all->outlineTriangleCount(), 11 * one->outlineTriangleCount());
    EXPECT_EQ(all->fillTriangleCount(), 0u);
    const std::vector<ImageNode*> marks = pictures(all);
    ASSERT_EQ(marks.size(), 4u);
    // The slack of 2.5 covers the spot's origin: 1 unit is subtracted and the result truncated,
    // which puts the mark's centre between 1 and 2 units left of deckLoc.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(marks[i]->positionX() + marks[i]->contentSize().width / 2, layout.deckLoc[i].x, 2.5f) << i;
    renderer.drawTableSpots(nullptr);
}

TEST_F(CardDrawing, NothingHappensWithoutANodeOrALayout) {
    renderer.drawCard(card("AS"), 0, 0, nullptr);
    renderer.drawCardBack(0, 0, nullptr);
    renderer.drawFoundationSpot(Vec2(), nullptr);
    renderer.drawDeckSpot(Vec2(), nullptr);
    renderer.drawDeckCompact(Deck(), Vec2(), nullptr);
    // Without a layout there is no card size, so the node must stay untouched, and the y position
    // falls back to the base point's own y, 9.8 cut to 9.
    TableRenderer unlaid(nullptr);
    DrawNode* node = layer();
    unlaid.drawCard(card("AS"), 0, 0, node);
    unlaid.drawFoundationSpot(Vec2(), node);
    EXPECT_TRUE(node->children().empty());
    EXPECT_EQ(node->fillTriangleCount() + node->outlineTriangleCount(), 0u);
    EXPECT_EQ(unlaid.computeYForCardIndex(Deck(), 0, Vec2(4, 9.8f)), 9);
}

TEST_F(CardDrawing, AFailedLayoutDrawsNothingVisible) {
    // Unlike a null layout, this one exists but failed to initialise for a 0 x 0 area, so a null
    // check alone does not stop the drawing. Only triangles are counted here, not child nodes.
    SLayout empty;
    EXPECT_FALSE(empty.initLayoutForHand(0, 0, false));
    TableRenderer onEmpty(&empty);
    DrawNode* node = layer();
    onEmpty.drawCardInStyle(card("QH"), 0, 0, 1, node);
    onEmpty.drawFoundationSpot(Vec2(), node);
    EXPECT_EQ(node->fillTriangleCount() + node->outlineTriangleCount(), 0u);
}

// ---- Picture names and pile positions ---------------------------------------------------------

TEST(CardPictures, SuitPictureOfAValue) {
    struct Case {
        int value;
        const char* file;
    };
    // The suit is value / 13, held at 3 for values past the deck: 38 / 13 = 2, while 52 / 13 = 4
    // and 91 / 13 = 7 both become 3. Values 12 and 13 test the edge between two suits.
    const Case cases[] = {
        {0, "gameRes/suit0.png"},  {12, "gameRes/suit0.png"}, {13, "gameRes/suit1.png"},
        {38, "gameRes/suit2.png"}, {39, "gameRes/suit3.png"}, {51, "gameRes/suit3.png"},
        {52, "gameRes/suit3.png"}, {13 * 7, "gameRes/suit3.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableRenderer::getArtDrawableId(c.value), c.file) << "value " << c.value;
}

TEST(CardPictures, CourtArtOnlyForJackQueenKing) {
    // The name holds the suit number and then the rank, 11 to 13. The ten is the nearest rank
    // below and must already give an empty name.
    EXPECT_EQ(TableRenderer::getJQKDrawableId(card("JC")), "gameRes/card_0_11.png");
    EXPECT_EQ(TableRenderer::getJQKDrawableId(card("QH")), "gameRes/card_2_12.png");
    EXPECT_EQ(TableRenderer::getJQKDrawableId(card("KD")), "gameRes/card_1_13.png");
    EXPECT_EQ(TableRenderer::getJQKDrawableId(card("KS")), "gameRes/card_3_13.png");
    for (const char* other : {"AS", "10H", "2C"})
        EXPECT_EQ(TableRenderer::getJQKDrawableId(card(other)), "") << other;
}

TEST(CardPictures, YOfACardIsTruncated) {
    SLayout layout;
    ASSERT_TRUE(layout.initLayoutForHand(720, 1280, false));
    TableRenderer renderer(&layout);
    const Deck d = tabletest::pile(3, 2);
    // Base and offset are added before the cut. An offset of -30.7 would give 869.8 and so 869,
    // while cutting each part first would give 900 - 30 = 870; the half in the base helps to show
    // such a difference.
    const Vec2 base(50, 900.5f);
    for (int index : {-1, 0, 1, 4})
        EXPECT_EQ(renderer.computeYForCardIndex(d, index, base),
                  static_cast<int>(base.y + layout.computeDeckYOffset(d, index)))
            << "index " << index;
}

} // namespace
