/*
 * Works out the card size and the place of the piles for an area of given size, and answers from
 * them where a card lies in its pile and which pile a point falls on. initLayoutForHand tries a
 * height: computeGeometry places the piles by their top left corners with y growing downwards,
 * then convertAndFit turns these into card centres with y growing upwards, and a try that does not
 * fit is repeated 10 units lower. The queries read the results of a successful layout; after a
 * failed one the sizes and places are zero.
 */
#include "table/SLayout.h"

#include "model/Deck.h"
#include "model/STable.h"
#include "storage/SettingsManager.h"
#include "table/DragEndInfo.h"

#include <algorithm>
#include <cmath>
#include <new>

using engine::Vec2;

namespace {

// Each retry of the fit lowers the height by this much.
constexpr float kHeightStep = 10.0f;

// Below this card height the corner label would have no size.
constexpr float kSmallestCardHeight = 9.0f;

bool isAcceptedSide(float side) {
    // The finiteness test refuses NaN and infinity, and the upper bound also limits how many
    // rounds the fit can take.
    return std::isfinite(side) && side > 0.0f && side <= SLayout::kLargestSide;
}

// Whether p lies in the rectangle from corner of size w x h, edges included.
bool inRect(const Vec2& p, const Vec2& corner, float w, float h) {
    return p.x >= corner.x && p.x <= corner.x + w && p.y >= corner.y && p.y <= corner.y + h;
}

} // namespace

SLayout::SLayout() {
    makeEmpty();
}

bool SLayout::initLayout(float width, float height, const UsableHeight& usableHeight) {
    return initLayoutForHand(width, height, SettingsManager().getSettings().leftHand, usableHeight);
}

bool SLayout::initLayoutForHand(float width, float height, bool leftHand, const UsableHeight& usableHeight) {
    makeEmpty();
    if (!isAcceptedSide(width) || !isAcceptedSide(height))
        return false;
    // Without a callback the full height asked for is usable. It stays the same over the rounds,
    // while tryHeight shrinks.
    const UsableHeight usable = usableHeight ? usableHeight : UsableHeight([height] { return height; });

    // Every round lowers the height by 10, so the bound is reached long before the height
    // would turn negative; the card-size test below usually ends a hopeless fit sooner.
    const int maxRounds = static_cast<int>(height / kHeightStep) + 1;
    float tryHeight = height;
    for (int round = 0; round < maxRounds && tryHeight > 0.0f; ++round) {
        computeGeometry(width, tryHeight, leftHand);
        // Written as a negation so that a NaN height ends the loop too.
        if (!(cardHeight >= kSmallestCardHeight))
            break;
        if (convertAndFit(tryHeight, usable)) {
            panelAnchorY = deckLoc[5].y + cardHeight;
            return true;
        }
        // A usable height that is not finite fails convertAndFit at any size, so lower tries would
        // be pointless.
        if (!std::isfinite(usable()))
            break;
        tryHeight -= kHeightStep;
    }
    // The last try left pile places partly converted; clearing them keeps a caller from reading a
    // mixture of the two coordinate forms.
    makeEmpty();
    return false;
}

// Brings the card to 2 wide by 3 high by shrinking whichever side is too long: 70 x 163 becomes 70
// x 105, and 100 x 120 becomes 80 x 120. The label size is cut to a whole number: 33 for a height
// of 105, 1 for a height of 9.
void SLayout::adjustCardSizeAndRadius() {
    if (1.5f * cardWidth <= cardHeight)
        cardHeight = 1.5f * cardWidth;
    else
        cardWidth = cardHeight * 2.0f / 3.0f;
    cornerRadiusX = 0.1f * cardWidth;
    cornerRadiusY = 0.1f * cardWidth;
    labelSize = static_cast<int32_t>(cardHeight / 3.0f - 2.0f);
}

// Must follow adjustCardSizeAndRadius, since the gaps are shares of the final card size. A card of
// 70 x 105 gives gaps of 5 and 7.5, a side gap of 12.5 and a row gap of 56.25.
void SLayout::computeCardSpacing() {
    hGap = cardWidth / 14.0f;
    vGap = cardHeight / 14.0f;
    sideGap = 2.5f * hGap;
    rowGap = 7.5f * vGap;
}

float SLayout::getPartiallyCoveredOpenCard() const {
    return cardHeight / 3.0f;
}

float SLayout::getPartiallyCoveredBackCard() const {
    return cardHeight / 5.0f;
}

float SLayout::getDrawThreeWasteOffset() const {
    return cardWidth / 3.0f;
}

float SLayout::getSmallestOpenStep() const {
    // The rank's glyphs end some 0.9 of the label size below the card's top edge, the suit
    // sooner; a little more keeps a clear line of the card under it.
    return std::min(getPartiallyCoveredOpenCard(), 0.95f * static_cast<float>(labelSize) + 2.0f);
}

float SLayout::getSmallestBackStep() const {
    return std::min(getPartiallyCoveredBackCard(), cardHeight / 14.0f);
}

// Full steps are kept while the pile fits. Otherwise the face-down steps give way first, then the
// face-up ones, neither below its smallest size, so a very long pile can still pass the limit.
// With card height 105, room 450, 6 cards down and 13 up, full steps need 6 * 21 + 12 * 35 = 546;
// the down step falls to its least, 7.5, and the up step becomes (450 - 45) / 12 = 33.75.
SLayout::PileSteps SLayout::computePileSteps(int faceDown, int faceUp) const {
    PileSteps steps;
    steps.faceDown = getPartiallyCoveredBackCard();
    steps.faceUp = getPartiallyCoveredOpenCard();
    faceDown = std::max(faceDown, 0);
    faceUp = std::max(faceUp, 0);
    // Steps lie below every card but the top one.
    const float downSteps = static_cast<float>(faceUp > 0 ? faceDown : std::max(faceDown - 1, 0));
    const float upSteps = static_cast<float>(std::max(faceUp - 1, 0));
    // The top card's lower edge stays on or above the limit.
    const float room = deckLoc[4].y - cardHeight / 2.0f - bottomLimit;
    if (downSteps * steps.faceDown + upSteps * steps.faceUp <= room)
        return steps;
    if (downSteps > 0.0f)
        steps.faceDown = std::max(getSmallestBackStep(), (room - upSteps * steps.faceUp) / downSteps);
    if (upSteps > 0.0f && downSteps * steps.faceDown + upSteps * steps.faceUp > room)
        steps.faceUp = std::max(getSmallestOpenStep(), (room - downSteps * steps.faceDown) / upSteps);
    return steps;
}

SLayout::PileSteps SLayout::computePileSteps(const Deck& deck) const {
    const int count = deck.getCardsCount();
    const int open = std::min(deck.getOpenCardsCount(), count);
    return computePileSteps(count - open, open);
}

// Gives how far below the pile's place the card at index lies. With steps 35 and 21, five cards
// and two of them open, index 0 lies 35 + 3 * 21 = 98 down and index 3 lies 21 down. A negative
// index is a card still to land: -1 lies directly after the present top card, and the steps are
// those of the pile with it added.
float SLayout::computeDeckYOffset(const Deck& deck, int index) const {
    const int count = deck.getCardsCount();
    const int open = std::min(deck.getOpenCardsCount(), count);
    // Cards about to land lie face up on the pile.
    const int landing = index < 0 ? -index : 0;
    const PileSteps steps = computePileSteps(count - open, open + landing);
    // The number of open cards under this one; below zero the card itself is face down and has
    // face-down steps alone beneath it.
    const int a = open - index - 1;
    if (a >= 0)
        return steps.faceUp * static_cast<float>(a) + steps.faceDown * static_cast<float>(count - open);
    return steps.faceDown * static_cast<float>(count - index - 1);
}

Vec2 SLayout::computeLocForIndex(int n, const Vec2& base, int vertical) const {
    const float k = static_cast<float>(n);
    if (vertical != 0)
        return Vec2(base.x, base.y + k * (cardHeight + vGap));
    return Vec2(base.x + k * (cardWidth + hGap), base.y);
}

// Here y grows down the pile from top, the upper edge of the bottom card. A covered card owns the
// strip that shows, the top card its full height. With top 100, steps 21, height 105, two closed
// cards and one open: 110 gives 2, 130 gives 1, 200 gives 0 and 247 gives -1.
int SLayout::computeCardIndexByYOffset(const Deck& deck, float y, float top) const {
    if (y < top)
        return -1;
    const PileSteps steps = computePileSteps(deck);
    float start = top;
    for (int i = deck.getCardsCount() - 1; i >= 0; --i) {
        const float length = i == 0 ? cardHeight : deck.isCardOpen(i) ? steps.faceUp : steps.faceDown;
        if (y >= start && y < start + length)
            return i;
        start += length;
    }
    return -1;
}

// The caller owns the result, which is null if memory runs out. Both the point and the pile
// rectangles are shifted by half a card, so a pile is hit when x and y lie within half a card of
// its place.
DragEndInfo* SLayout::computeDragEndInfo(float x, float y, STable& table, SLayout& layout) {
    DragEndInfo* info = new (std::nothrow) DragEndInfo();
    if (!info)
        return nullptr;
    const float cw = layout.cardWidth;
    const float ch = layout.cardHeight;
    const Vec2 p(x + cw / 2.0f, y + ch / 2.0f);
    const Vec2* loc = layout.deckLoc;

    if (inRect(p, loc[STable::kWaste], cw, ch)) {
        // An empty waste is no target, but the search still ends here with deckIndex as
        // constructed.
        if (table.getWaste()->getCardsCount() > 0)
            info->deckIndex = STable::kWaste;
        return info;
    }
    if (inRect(p, loc[STable::kStock], cw, ch)) {
        info->deckIndex = STable::kStock;
        return info;
    }

    const float step = cw + layout.hGap;
    if (p.x >= loc[4].x && p.x <= loc[4].x + 7.0f * cw + 6.0f * layout.hGap) {
        // There is no lower edge: everything below a column's upper edge belongs to it, however
        // short the pile. A point in the gap between columns stays in the area without a deckIndex
        // and goes on to the foundation test.
        info->inTableauArea = p.y <= loc[4].y + ch;
        if (info->inTableauArea) {
            for (int i = 0; i < 7; ++i) {
                const float left = loc[4].x + static_cast<float>(i) * step;
                if (p.x >= left && p.x <= left + cw) {
                    info->deckIndex = STable::kFirstTableau + i;
                    return info;
                }
            }
        }
    }

    // The foundations form a row or a column depending on orientation, so their area is taken as
    // the box around all four. A point between two of them is in the area but gets no deckIndex.
    float minX = loc[0].x, maxX = loc[0].x + cw, minY = loc[0].y, maxY = loc[0].y + ch;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, loc[i].x);
        maxX = std::max(maxX, loc[i].x + cw);
        minY = std::min(minY, loc[i].y);
        maxY = std::max(maxY, loc[i].y + ch);
    }
    info->inFoundationArea = p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    if (info->inFoundationArea) {
        for (int i = 0; i < 4; ++i) {
            if (inRect(p, loc[i], cw, ch)) {
                info->deckIndex = i;
                break;
            }
        }
    }
    return info;
}

void SLayout::computeGeometry(float width, float height, bool leftHand) {
    areaWidth = width;
    areaHeight = height;
    // A square area counts as portrait.
    portrait = width <= height ? 1 : 0;
    if (portrait) {
        // Seven cards, six gaps and two margins of a fourteenth of a card each: 53/7 widths.
        cardWidth = width * 7.0f / 53.0f;
        cardHeight = (height - 20.0f) / 6.0f;
    } else {
        // The landscape row needs 11.5 cards, two side gaps and eight gaps, about 12.43 card
        // widths, so dividing by 12.5 leaves it a little room.
        cardWidth = (width - 20.0f) / 12.5f;
        cardHeight = (height - 20.0f) / 4.75f;
    }
    // Sizes first, then gaps, then margins and places: each step reads what the one before it has
    // set.
    adjustCardSizeAndRadius();
    computeCardSpacing();
    if (portrait) {
        contentWidth = 7.0f * cardWidth + 6.0f * hGap;
        contentHeight = 6.0f * cardHeight;
        leftMargin = (width - contentWidth) / 2.0f;
        topMargin = (height - contentHeight) / 3.0f;
        placePortrait(leftHand);
    } else {
        contentWidth = 11.5f * cardWidth + 2.0f * sideGap + 8.0f * hGap;
        contentHeight = 3.5f * cardHeight + 4.0f * vGap;
        leftMargin = (width - contentWidth) / 2.0f;
        topMargin = (height - contentHeight) / 2.0f;
        placeLandscape(leftHand);
    }
}

void SLayout::placePortrait(bool leftHand) {
    const float step = cardWidth + hGap;
    const float left = leftMargin;
    const float top = topMargin;
    // k may be a fraction: the waste stands at column 4.5, or at 1.5 for the left hand, which
    // leaves room for its fan. The tableau columns are the same for both hands.
    auto column = [&](float k) { return left + k * step; };
    for (int i = 0; i < 4; ++i)
        deckLoc[i] = Vec2(column(static_cast<float>(leftHand ? 3 + i : i)), top);
    deckLoc[STable::kStock] = Vec2(column(leftHand ? 0.0f : 6.0f), top);
    deckLoc[STable::kWaste] = Vec2(column(leftHand ? 1.5f : 4.5f), top);
    const float tableauTop = top + cardHeight + rowGap;
    for (int i = 0; i < 7; ++i)
        deckLoc[STable::kFirstTableau + i] = Vec2(column(static_cast<float>(i)), tableauTop);
}

void SLayout::placeLandscape(bool leftHand) {
    const float step = cardWidth + hGap;
    const float rowStep = cardHeight + vGap;
    const float left = leftMargin;
    const float top = topMargin;
    const float tableauWidth = 7.0f * cardWidth + 6.0f * hGap;
    float foundationX, tableauX, stockX, wasteX;
    if (!leftHand) {
        foundationX = left;
        tableauX = left + 1.5f * cardWidth + sideGap;
        stockX = left + contentWidth - cardWidth;
        const float tableauRight = tableauX + tableauWidth;
        // Centres the waste between tableau and stock. With cards 70 wide that space is 162.5,
        // which leaves 46.25 on either side of the waste.
        wasteX = tableauRight + (stockX - tableauRight - cardWidth) / 2.0f;
    } else {
        foundationX = left + contentWidth - cardWidth;
        // The mirror image of the right-handed place: half a card and a side gap lie between the
        // tableau and the foundations here too.
        tableauX = left + contentWidth - cardWidth - sideGap - 7.5f * cardWidth - 6.0f * hGap;
        stockX = left;
        const float stockRight = left + cardWidth;
        wasteX = stockRight + (tableauX - stockRight - cardWidth) / 2.0f;
    }
    for (int i = 0; i < 4; ++i)
        deckLoc[i] = Vec2(foundationX, top + static_cast<float>(i) * rowStep);
    for (int i = 0; i < 7; ++i)
        deckLoc[STable::kFirstTableau + i] = Vec2(tableauX + static_cast<float>(i) * step, top);
    deckLoc[STable::kWaste] = Vec2(wasteX, top);
    deckLoc[STable::kStock] = Vec2(stockX, top);
}

// Changes deckLoc in place, so it may run only once after computeGeometry. It returns at the first
// pile whose upper edge reaches the usable height, leaving the later piles unconverted. For an
// area of 530 x 1000 the portrait stock goes from y 123.3 to 897.2, with its upper edge at 949.7,
// which fits.
bool SLayout::convertAndFit(float height, const UsableHeight& usableHeight) {
    for (int i = 0; i < kPileCount; ++i) {
        Vec2& loc = deckLoc[i];
        loc.x = loc.x + cardWidth / 2.0f + 1.0f;
        loc.y = height - loc.y - static_cast<float>(labelSize) + cardHeight / 2.0f + 1.0f;
        const float usable = usableHeight();
        if (!std::isfinite(usable) || loc.y + cardHeight / 2.0f >= usable)
            return false;
    }
    return true;
}

void SLayout::setBottomLimit(float y) {
    // A NaN limit would make the comparison with room in computePileSteps fail for any pile, so a
    // value that is not finite counts as 0.
    bottomLimit = std::isfinite(y) ? y : 0.0f;
}

// bottomLimit is not cleared, so a limit set earlier still holds after a new layout.
void SLayout::makeEmpty() {
    portrait = 0;
    cardWidth = cardHeight = 0.0f;
    cornerRadiusX = cornerRadiusY = 0.0f;
    hGap = vGap = sideGap = rowGap = 0.0f;
    contentWidth = contentHeight = 0.0f;
    leftMargin = topMargin = 0.0f;
    areaWidth = areaHeight = 0.0f;
    labelSize = 0;
    for (Vec2& loc : deckLoc)
        loc = Vec2();
    panelAnchorY = 0.0f;
}
