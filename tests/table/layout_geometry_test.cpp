#include "table/DragEndInfo.h"
#include "table/SLayout.h"

#include "engine/settings/UserSettings.h"
#include "model/STable.h"
#include "storage/SettingsManager.h"
#include "support/WritableDirectory.h"
#include "table/table_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using engine::Vec2;
using tabletest::pile;

namespace {

constexpr float kTol = 1e-3f;

// The top edge of a pile's card.
float topEdge(const SLayout& l, int pileIndex) {
    return l.deckLoc[pileIndex].y + l.cardHeight / 2.0f;
}

// Every pile lies below the usable height.
void expectAllFit(const SLayout& l, float usable) {
    for (int i = 0; i < SLayout::kPileCount; ++i)
        EXPECT_LT(topEdge(l, i), usable) << "pile " << i;
}

// x of portrait column k converted to a card centre.
float columnX(const SLayout& l, float k) {
    return l.leftMargin + k * (l.cardWidth + l.hGap) + l.cardWidth / 2.0f + 1.0f;
}

TEST(LayoutPortrait, A720By1280TableRightHanded) {
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(720, 1280, false));
    const float cw = 720.0f * 7.0f / 53.0f;
    EXPECT_EQ(l.portrait, 1);
    EXPECT_NEAR(l.cardWidth, cw, kTol);
    EXPECT_NEAR(l.cardHeight, 1.5f * cw, kTol);
    EXPECT_NEAR(l.cornerRadiusX, 0.1f * cw, kTol);
    EXPECT_NEAR(l.cornerRadiusY, 0.1f * cw, kTol);
    EXPECT_NEAR(l.hGap, cw / 14.0f, kTol);
    EXPECT_NEAR(l.leftMargin, cw / 14.0f, kTol) << "one gap at each side";
    EXPECT_NEAR(l.vGap, l.cardHeight / 14.0f, kTol);
    EXPECT_NEAR(l.sideGap, 2.5f * l.hGap, kTol);
    EXPECT_NEAR(l.rowGap, 7.5f * l.vGap, kTol);
    EXPECT_NEAR(l.contentWidth, 7 * cw + 6 * l.hGap, kTol);
    EXPECT_NEAR(l.contentHeight, 6 * l.cardHeight, kTol);
    EXPECT_EQ(l.labelSize, 45);
    EXPECT_NEAR(l.topMargin, (1280.0f - 6.0f * l.cardHeight) / 3.0f, kTol);
    EXPECT_FLOAT_EQ(l.areaWidth, 720);
    EXPECT_FLOAT_EQ(l.areaHeight, 1280);

    const float topY = 1280.0f - l.topMargin - 45.0f + l.cardHeight / 2.0f + 1.0f;
    const float tableauY = topY - l.cardHeight - l.rowGap;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(l.deckLoc[i].x, columnX(l, static_cast<float>(i)), kTol) << "foundation " << i;
        EXPECT_NEAR(l.deckLoc[i].y, topY, kTol);
    }
    EXPECT_NEAR(l.deckLoc[11].x, columnX(l, 4.5f), kTol);
    EXPECT_NEAR(l.deckLoc[12].x, columnX(l, 6.0f), kTol);
    EXPECT_NEAR(l.deckLoc[11].y, topY, kTol);
    EXPECT_NEAR(l.deckLoc[12].y, topY, kTol);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(l.deckLoc[4 + i].x, columnX(l, static_cast<float>(i)), kTol) << "tableau " << i;
        EXPECT_NEAR(l.deckLoc[4 + i].y, tableauY, kTol);
    }
    EXPECT_NEAR(l.panelAnchorY, tableauY + l.cardHeight, kTol);
    // The seven columns fill the width with one gap at each side.
    EXPECT_NEAR(l.deckLoc[10].x + l.cardWidth / 2.0f - 1.0f + l.hGap, 720.0f, kTol);
    expectAllFit(l, 1280);
}

TEST(LayoutPortrait, LeftHandMirrorsTheTopRowOnly) {
    SLayout right, left;
    ASSERT_TRUE(right.initLayoutForHand(720, 1280, false));
    ASSERT_TRUE(left.initLayoutForHand(720, 1280, true));
    EXPECT_FLOAT_EQ(left.cardWidth, right.cardWidth);
    EXPECT_NEAR(left.deckLoc[12].x, columnX(left, 0.0f), kTol);
    EXPECT_NEAR(left.deckLoc[11].x, columnX(left, 1.5f), kTol);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(left.deckLoc[i].x, columnX(left, static_cast<float>(3 + i)), kTol) << "foundation " << i;
    for (int i = 0; i < SLayout::kPileCount; ++i)
        EXPECT_FLOAT_EQ(left.deckLoc[i].y, right.deckLoc[i].y) << "pile " << i;
    for (int i = 4; i <= 10; ++i)
        EXPECT_FLOAT_EQ(left.deckLoc[i].x, right.deckLoc[i].x) << "tableau " << i;
    // Read left to right, the top row is stock, waste, gap, foundations.
    EXPECT_LT(left.deckLoc[12].x, left.deckLoc[11].x);
    EXPECT_LT(left.deckLoc[11].x + left.cardWidth, left.deckLoc[0].x);
    EXPECT_LT(right.deckLoc[3].x + right.cardWidth, right.deckLoc[11].x);
    EXPECT_LT(right.deckLoc[11].x, right.deckLoc[12].x);
}

TEST(LayoutPortrait, TheHandComesFromTheSetting) {
    testsupport::WritableDirectory settings("table");
    ASSERT_TRUE(settings.ok());
    SLayout byDefault, fromSetting;
    ASSERT_TRUE(byDefault.initLayout(720, 1280));
    EXPECT_NEAR(byDefault.deckLoc[12].x, columnX(byDefault, 6.0f), kTol);
    engine::UserSettings::instance().setBool(SettingsManager::kLeftHand, true);
    ASSERT_TRUE(fromSetting.initLayout(720, 1280));
    EXPECT_NEAR(fromSetting.deckLoc[12].x, columnX(fromSetting, 0.0f), kTol);
}

TEST(LayoutShape, CardsAreTwoByThreeWhicheverLimitWins) {
    struct Case {
        float w, h;
        bool widthLimited;
    };
    const Case cases[] = {
        {400, 1280, true},   // tall and narrow portrait
        {720, 1280, true},   // the design size
        {1000, 900, true},   // landscape with room to spare in height
        {2000, 720, false},  // short and wide landscape
        {720, 800, false},   // squat portrait: limited by height, fitted by lowering
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SLayout l;
        ASSERT_TRUE(l.initLayoutForHand(c.w, c.h, false));
        EXPECT_FLOAT_EQ(l.cardHeight, 1.5f * l.cardWidth);
        EXPECT_EQ(l.labelSize, static_cast<int>(l.cardHeight / 3.0f - 2.0f));
        const bool portrait = l.portrait == 1;
        const float byWidth = portrait ? c.w * 7.0f / 53.0f : (c.w - 20.0f) / 12.5f;
        if (c.widthLimited)
            EXPECT_NEAR(l.cardWidth, byWidth, kTol);
        else
            EXPECT_LT(l.cardWidth, byWidth);
        expectAllFit(l, c.h);
    }
}

TEST(LayoutLandscape, RightHandedColumnsAndCentredWaste) {
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(1280, 720, false));
    EXPECT_EQ(l.portrait, 0);
    const float cw = l.cardWidth;
    const float half = cw / 2.0f + 1.0f;
    const float L = l.leftMargin;
    EXPECT_NEAR(l.contentWidth, 11.5f * cw + 2 * l.sideGap + 8 * l.hGap, kTol);
    EXPECT_NEAR(l.contentHeight, 3.5f * l.cardHeight + 4 * l.vGap, kTol);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(l.deckLoc[i].x, L + half, kTol);
        EXPECT_NEAR(l.deckLoc[0].y - l.deckLoc[i].y, i * (l.cardHeight + l.vGap), kTol);
    }
    const float x0 = L + 1.5f * cw + l.sideGap;
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(l.deckLoc[4 + i].x, x0 + i * (cw + l.hGap) + half, kTol);
        EXPECT_FLOAT_EQ(l.deckLoc[4 + i].y, l.deckLoc[0].y);
    }
    const float stockLeft = L + l.contentWidth - cw;
    EXPECT_NEAR(l.deckLoc[12].x, stockLeft + half, kTol);
    const float tableauRight = x0 + 7 * cw + 6 * l.hGap;
    const float wasteLeft = l.deckLoc[11].x - half;
    EXPECT_NEAR(wasteLeft - tableauRight, stockLeft - (wasteLeft + cw), kTol) << "the waste sits mid-gap";
    EXPECT_FLOAT_EQ(l.deckLoc[11].y, l.deckLoc[0].y);
    EXPECT_NEAR(l.panelAnchorY, l.deckLoc[5].y + l.cardHeight, kTol);
    expectAllFit(l, 720);
}

TEST(LayoutLandscape, LeftHandedMirror) {
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(1280, 720, true));
    const float cw = l.cardWidth;
    const float half = cw / 2.0f + 1.0f;
    const float L = l.leftMargin;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(l.deckLoc[i].x, L + l.contentWidth - cw + half, kTol);
    const float x0 = L + l.contentWidth - cw - l.sideGap - 7.5f * cw - 6 * l.hGap;
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(l.deckLoc[4 + i].x, x0 + i * (cw + l.hGap) + half, kTol);
    EXPECT_NEAR(l.deckLoc[12].x, L + half, kTol);
    const float stockRight = L + cw;
    const float wasteLeft = l.deckLoc[11].x - half;
    EXPECT_NEAR(wasteLeft - stockRight, x0 - (wasteLeft + cw), kTol);
    expectAllFit(l, 720);
}

TEST(LayoutFit, AShortAreaIsLoweredByTensUntilItFits) {
    // At 720 x 800 the cards are limited by the height and the top row first reaches past it.
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(720, 800, false));
    EXPECT_LT(l.areaHeight, 800.0f);
    const float lowered = 800.0f - l.areaHeight;
    EXPECT_FLOAT_EQ(lowered, 10.0f * std::round(lowered / 10.0f));
    expectAllFit(l, 800);
    // Ten more would not have fitted: from there the same single retry is needed.
    SLayout above;
    ASSERT_TRUE(above.initLayoutForHand(720, l.areaHeight + 10.0f, false, [] { return 800.0f; }));
    EXPECT_FLOAT_EQ(above.areaHeight, l.areaHeight);
}

TEST(LayoutFit, TheUsableHeightIsAskedAfreshAndDecidesTheFit) {
    // A 96-unit top bar: the 1280 area must come down to 1200 for the top row to clear it.
    int asked = 0;
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(720, 1280, false, [&asked] {
        ++asked;
        return 1280.0f - 96.0f;
    }));
    EXPECT_FLOAT_EQ(l.areaHeight, 1200.0f);
    EXPECT_NEAR(l.cardWidth, 720.0f * 7.0f / 53.0f, kTol) << "the width still limits the cards";
    expectAllFit(l, 1184);
    EXPECT_GT(asked, SLayout::kPileCount) << "read again for every pile of every round";
}

TEST(LayoutFit, StrangeSizesGiveAnEmptyLayoutAndFalse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float w, h;
    };
    const Case cases[] = {
        {"zero width", 0, 1280},     {"zero height", 720, 0},        {"negative", -720, 1280},
        {"NaN width", nan, 1280},    {"infinite height", 720, inf},  {"one unit", 1, 1},
        {"a stamp", 30, 30},         {"far too wide", 1e7f, 720},    {"a thin strip", 720, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SLayout l;
        ASSERT_TRUE(l.initLayoutForHand(720, 1280, false));
        EXPECT_FALSE(l.initLayoutForHand(c.w, c.h, false));
        EXPECT_EQ(l.cardWidth, 0.0f);
        EXPECT_EQ(l.cardHeight, 0.0f);
        EXPECT_EQ(l.labelSize, 0);
        EXPECT_EQ(l.areaHeight, 0.0f);
        for (const Vec2& p : l.deckLoc)
            EXPECT_EQ(p, Vec2());
    }
}

TEST(LayoutFit, AHopelessUsableHeightEndsInFalse) {
    SLayout l;
    EXPECT_FALSE(l.initLayoutForHand(720, 1280, false, [] { return 0.0f; }));
    EXPECT_FALSE(l.initLayoutForHand(720, 1280, false, [] { return std::numeric_limits<float>::quiet_NaN(); }));
    EXPECT_FALSE(l.initLayoutForHand(720, 1280, false, [] { return -1.0f; }));
    EXPECT_EQ(l.cardWidth, 0.0f);
}

TEST(LayoutFit, TheLargestAreasFinish) {
    // Huge sides end after a bounded number of rounds, fitted or refused.
    SLayout l;
    EXPECT_TRUE(l.initLayoutForHand(SLayout::kLargestSide, SLayout::kLargestSide, false));
    EXPECT_TRUE(l.initLayoutForHand(SLayout::kLargestSide, 500, false));
    expectAllFit(l, 500);
    // Lowered about ten thousand times, until the squat area has turned into a small landscape.
    EXPECT_TRUE(l.initLayoutForHand(SLayout::kLargestSide, SLayout::kLargestSide, false, [] { return 100.0f; }));
    EXPECT_EQ(l.portrait, 0);
    expectAllFit(l, 100);
}

TEST(LayoutSteps, FixedStepsDownAPile) {
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(720, 1280, false));
    const float h = l.cardHeight;
    EXPECT_FLOAT_EQ(l.getPartiallyCoveredOpenCard(), h / 3.0f);
    EXPECT_FLOAT_EQ(l.getPartiallyCoveredBackCard(), h / 5.0f);
    EXPECT_FLOAT_EQ(l.getDrawThreeWasteOffset(), l.cardWidth / 3.0f);

    const Deck d = pile(3, 2);
    struct Case {
        int index;
        float expected;
    };
    const Case cases[] = {
        {0, h / 3 + 3 * h / 5},      // the top card: one face-up and three face-down cards under it
        {1, 3 * h / 5},              // the lowest face-up card
        {2, 2 * h / 5},              // the top face-down card
        {4, 0},                      // the bottom card lies at the pile position
        {-1, 2 * h / 3 + 3 * h / 5}, // the slot for a card landing on the pile
        {-2, h + 3 * h / 5},         // and the one after it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(l.computeDeckYOffset(d, c.index), c.expected, kTol) << "index " << c.index;
    EXPECT_NEAR(l.computeDeckYOffset(pile(0, 0), -1), 0.0f, kTol) << "the first card on an empty pile";
    EXPECT_NEAR(l.computeDeckYOffset(pile(2, 0), -1), 2 * h / 5, kTol);
}

TEST(LayoutSteps, SlotsAlongARowOrAColumn) {
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(720, 1280, false));
    const Vec2 base(10, 20);
    const Vec2 across = l.computeLocForIndex(2, base, 0);
    EXPECT_NEAR(across.x, 10 + 2 * (l.cardWidth + l.hGap), kTol);
    EXPECT_FLOAT_EQ(across.y, 20);
    const Vec2 up = l.computeLocForIndex(3, base, 1);
    EXPECT_FLOAT_EQ(up.x, 10);
    EXPECT_NEAR(up.y, 20 + 3 * (l.cardHeight + l.vGap), kTol);
}

TEST(LayoutSteps, CardIndexFromTheBandsOfAPile) {
    SLayout l;
    ASSERT_TRUE(l.initLayoutForHand(720, 1280, false));
    const float h = l.cardHeight;
    const float top = 100;
    const Deck d = pile(3, 2);
    // Bands from the bottom card: 4, 3, 2 a fifth each, 1 a third, 0 a whole card height.
    struct Case {
        float y;
        int index;
    };
    const Case cases[] = {
        {top - 0.01f, -1},
        {top, 4},
        {top + h / 5 - 0.01f, 4},
        {top + h / 5 + 0.01f, 3},
        {top + 3 * h / 5 - 0.01f, 2},
        {top + 3 * h / 5 + 0.01f, 1},
        {top + 3 * h / 5 + h / 3 + 0.01f, 0},
        {top + 3 * h / 5 + h / 3 + h - 0.01f, 0},
        {top + 3 * h / 5 + h / 3 + h + 0.01f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.computeCardIndexByYOffset(d, c.y, top), c.index) << "y " << c.y;
    EXPECT_EQ(l.computeCardIndexByYOffset(pile(0, 0), top, top), -1);
    EXPECT_EQ(l.computeCardIndexByYOffset(pile(0, 1), top + h / 2, top), 0);
}

// Long tableau piles close up to stay above the bottom bar (150 units, as the game's): areas of
// the window shapes a desktop player uses, the top bar (96) taken off already.
enum class Closing {
    // The fixed steps: the pile lies exactly as it always did.
    None,
    // Only the face-down steps close up.
    FaceDown,
    // The face-down steps are at their least and the face-up ones close up too.
    Both,
    // Both at their least: the pile still reaches into the bar, but no further than it must.
    Least,
};

struct LongPileCase {
    const char* name;
    float width, height;
    int faceDown, faceUp;
    Closing closing;
};

class LayoutLongPile : public ::testing::TestWithParam<LongPileCase> {};

TEST_P(LayoutLongPile, ClosesUpAsLittleAsItMustKeepingLabelsReadable) {
    const LongPileCase& c = GetParam();
    constexpr float kBar = 150.0f;
    SLayout l;
    l.setBottomLimit(kBar);
    ASSERT_TRUE(l.initLayoutForHand(c.width, c.height, false));
    EXPECT_FLOAT_EQ(l.bottomLimit, kBar) << "a new layout keeps the limit";
    const Deck d = pile(c.faceDown, c.faceUp);
    const SLayout::PileSteps steps = l.computePileSteps(d);
    const float h = l.cardHeight;
    const float topCardBottom = l.deckLoc[4].y - l.computeDeckYOffset(d, 0) - h / 2.0f;
    // A pile without face-down cards has no face-down step to close.
    const bool downClosed = c.closing != Closing::None && c.faceDown > 0;
    const bool upClosed = c.closing == Closing::Both || c.closing == Closing::Least;
    if (downClosed) {
        EXPECT_LT(steps.faceDown, h / 5.0f);
        EXPECT_GE(steps.faceDown, l.getSmallestBackStep() - kTol);
    } else {
        EXPECT_FLOAT_EQ(steps.faceDown, h / 5.0f);
    }
    if (upClosed) {
        EXPECT_LT(steps.faceUp, h / 3.0f);
        if (c.faceDown > 0) {
            EXPECT_FLOAT_EQ(steps.faceDown, l.getSmallestBackStep()) << "only once face-down steps are at their least";
        }
    } else {
        EXPECT_FLOAT_EQ(steps.faceUp, h / 3.0f);
    }
    if (c.closing == Closing::Least) {
        EXPECT_FLOAT_EQ(steps.faceUp, l.getSmallestOpenStep());
        EXPECT_LT(topCardBottom, kBar);
        EXPECT_GE(topCardBottom, 0.0f) << "still inside the table area";
    } else {
        EXPECT_GE(topCardBottom, kBar - kTol) << "the playable card stays above the bar";
    }
    // The corner label (its glyphs end some 0.9 label sizes down the card) never gets covered.
    EXPECT_GE(steps.faceUp, 0.95f * static_cast<float>(l.labelSize));
    // A tap finds every card of the pile in its band, with the same steps.
    const float top = h / 2.0f;
    for (int i = 0; i < c.faceDown + c.faceUp; ++i)
        EXPECT_EQ(l.computeCardIndexByYOffset(d, top + l.computeDeckYOffset(d, i) + 0.5f, top), i) << "card " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayoutLongPile,
    ::testing::Values(
        LongPileCase{"PhonePortraitDeal", 720, 1184, 6, 1, Closing::None},
        LongPileCase{"PhonePortraitSixUnderEight", 720, 1184, 6, 8, Closing::None},
        LongPileCase{"PhonePortraitSixUnderThirteen", 720, 1184, 6, 13, Closing::FaceDown},
        LongPileCase{"Landscape1280x720Deal", 2276, 1184, 6, 1, Closing::None},
        LongPileCase{"Landscape1280x720OneUnderEleven", 2276, 1184, 1, 11, Closing::Both},
        LongPileCase{"Landscape1280x720SixUnderTwelve", 2276, 1184, 6, 12, Closing::Least},
        LongPileCase{"MaximisedSixUnderEight", 2334, 1184, 6, 8, Closing::FaceDown},
        LongPileCase{"MaximisedThirteenFaceUp", 2334, 1184, 0, 13, Closing::Least}),
    [](const ::testing::TestParamInfo<LongPileCase>& info) { return std::string(info.param.name); });

TEST(LayoutLongPile, ANewCardLandsOneClosedUpStepFurtherDown) {
    SLayout l;
    l.setBottomLimit(150.0f);
    ASSERT_TRUE(l.initLayoutForHand(2276, 1184, false));
    const Deck before = pile(6, 7);
    const Deck after = pile(6, 8);
    EXPECT_NEAR(l.computeDeckYOffset(before, -1), l.computeDeckYOffset(after, 0), kTol);
    EXPECT_LT(l.computePileSteps(after).faceDown, l.computePileSteps(before).faceDown);
}

// Drops on a 720 x 1280 right-handed table; each point is the dragged card's centre offset as
// the drop test sees it (the card's position plus half a card).
class DropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(layout.initLayoutForHand(720, 1280, false));
        table.getWaste()->clear();
    }

    // The drop for a test point P: the card position is P minus half a card.
    std::unique_ptr<DragEndInfo> dropAt(const Vec2& p) {
        return std::unique_ptr<DragEndInfo>(SLayout::computeDragEndInfo(
            p.x - layout.cardWidth / 2.0f, p.y - layout.cardHeight / 2.0f, table, layout));
    }

    // The middle of pile i's test rectangle.
    Vec2 middleOf(int i) const {
        return layout.deckLoc[i] + Vec2(layout.cardWidth / 2.0f, layout.cardHeight / 2.0f);
    }

    SLayout layout;
    STable table;
};

TEST_F(DropTest, WasteAndStock) {
    auto emptyWaste = dropAt(middleOf(11));
    ASSERT_TRUE(emptyWaste);
    EXPECT_EQ(emptyWaste->deckIndex, -1) << "an empty waste takes nothing";
    EXPECT_FALSE(emptyWaste->inFoundationArea);
    EXPECT_FALSE(emptyWaste->inTableauArea);

    table.getGameDeck()->takeFromFirst(1, *table.getWaste());
    EXPECT_EQ(dropAt(middleOf(11))->deckIndex, 11);

    auto stock = dropAt(middleOf(12));
    EXPECT_EQ(stock->deckIndex, 12);
    EXPECT_FALSE(stock->inFoundationArea);
    EXPECT_FALSE(stock->inTableauArea);
    // Edges belong to the rectangle.
    EXPECT_EQ(dropAt(layout.deckLoc[12])->deckIndex, 12);
    EXPECT_EQ(dropAt(layout.deckLoc[12] + Vec2(layout.cardWidth, layout.cardHeight))->deckIndex, 12);
}

TEST_F(DropTest, TableauColumnsWithoutALowerBound) {
    for (int i = 4; i <= 10; ++i) {
        auto hit = dropAt(middleOf(i));
        EXPECT_EQ(hit->deckIndex, i);
        EXPECT_TRUE(hit->inTableauArea);
        EXPECT_FALSE(hit->inFoundationArea);
    }
    auto deepDown = dropAt(Vec2(middleOf(4).x, -500.0f));
    EXPECT_EQ(deepDown->deckIndex, 4) << "long piles stay reachable";
    EXPECT_TRUE(deepDown->inTableauArea);
}

TEST_F(DropTest, BetweenTwoColumnsBelowTheRowHasNoTarget) {
    const float between = layout.deckLoc[4].x + layout.cardWidth + layout.hGap / 2.0f;
    auto gap = dropAt(Vec2(between, 300.0f));
    EXPECT_EQ(gap->deckIndex, -1);
    EXPECT_TRUE(gap->inTableauArea);
    EXPECT_FALSE(gap->inFoundationArea);
}

TEST_F(DropTest, Foundations) {
    for (int i = 0; i < 4; ++i) {
        auto hit = dropAt(middleOf(i));
        EXPECT_EQ(hit->deckIndex, i);
        EXPECT_TRUE(hit->inFoundationArea);
        EXPECT_FALSE(hit->inTableauArea) << "above the tableau row";
    }
    const float between = layout.deckLoc[0].x + layout.cardWidth + layout.hGap / 2.0f;
    auto gap = dropAt(Vec2(between, middleOf(0).y));
    EXPECT_EQ(gap->deckIndex, -1);
    EXPECT_TRUE(gap->inFoundationArea);
}

TEST_F(DropTest, TheEmptyPlaceInTheTopRowHasNoTarget) {
    // Right of the last foundation, left of the waste.
    const Vec2 p(layout.deckLoc[3].x + layout.cardWidth + layout.hGap + 0.1f * layout.cardWidth, middleOf(0).y);
    ASSERT_LT(p.x, layout.deckLoc[11].x);
    auto none = dropAt(p);
    EXPECT_EQ(none->deckIndex, -1);
    EXPECT_FALSE(none->inFoundationArea);
    EXPECT_FALSE(none->inTableauArea);
}

TEST(DropLeftHanded, StockInTheFirstColumnFoundationsOnTheRight) {
    SLayout layout;
    ASSERT_TRUE(layout.initLayoutForHand(720, 1280, true));
    STable table;
    std::unique_ptr<DragEndInfo> stock(SLayout::computeDragEndInfo(layout.deckLoc[12].x, layout.deckLoc[12].y, table, layout));
    EXPECT_EQ(stock->deckIndex, 12);
    std::unique_ptr<DragEndInfo> last(SLayout::computeDragEndInfo(layout.deckLoc[3].x, layout.deckLoc[3].y, table, layout));
    EXPECT_EQ(last->deckIndex, 3);
    EXPECT_TRUE(last->inFoundationArea);
}

} // namespace
