/*
 * Builds card faces, card backs and pile spots by adding polygons, labels and pictures to the
 * caller's draw node. Shapes go from drawRoundRect through roundRectPoints to cornerTable, while
 * labels and pictures become child nodes, and one that cannot be created is left out. Nothing here
 * removes what an earlier call added, so drawing twice into one node adds up. The only state is
 * the layout pointer; the public drawing methods do nothing without a layout or a node.
 */
#include "table/TableRenderer.h"

#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/TextNode.h"
#include "model/Deck.h"
#include "storage/CustomConfig.h"
#include "storage/SettingsManager.h"
#include "table/SLayout.h"

#include <algorithm>
#include <cmath>

using engine::DrawNode;
using engine::ImageNode;
using engine::RgbaF;
using engine::Size;
using engine::TextNode;
using engine::Vec2;

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// A radius the corner table can use: negative, non-finite and absurd values are cut back so
// that the truncation to whole numbers stays defined.
float usableRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f)
        return 0.0f;
    return std::min(radius, 1.0e7f);
}

// Truncates toward zero as a cast does, but gives 0 for a non-finite value and stays inside
// the range of int, where the plain cast would be undefined.
int wholeNumber(float v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

unsigned usableSegments(unsigned segments) {
    // At least one segment is needed because cornerTable divides by the count.
    return std::clamp(segments, 1u, TableRenderer::kMostSegments);
}

// A picture node sized to width w with the picture's own proportions; null when the picture
// cannot be loaded.
ImageNode* pictureOfWidth(const std::string& file, float w) {
    ImageNode* picture = ImageNode::create(file);
    if (!picture)
        return nullptr;
    const Size own = picture->pictureSize();
    // The height follows the picture's own ratio: a 200 x 300 picture at width 80 becomes 120
    // tall. A picture without a width would divide by zero, so it is made square.
    const float h = own.width > 0.0f ? w * (own.height / own.width) : w;
    picture->setContentSize(Size(w, h));
    return picture;
}

} // namespace

TableRenderer::TableRenderer(SLayout* layout) : layout(layout) {}

std::vector<Vec2> TableRenderer::cornerTable(float radius, unsigned segments) {
    const float r = usableRadius(radius);
    const unsigned s = usableSegments(segments);
    std::vector<Vec2> table;
    table.reserve(s + 1);
    for (unsigned i = 0; i <= s; ++i) {
        // The angle falls from a quarter turn to 0. Radius 10 with 2 segments gives (10, 0), (7,
        // 7) and (0, 10), the middle 7.07 being truncated.
        const double angle = (kHalfPi / s) * (s - i);
        table.emplace_back(static_cast<float>(static_cast<int>(std::sin(angle) * r)),
                           static_cast<float>(static_cast<int>(std::cos(angle) * r)));
    }
    return table;
}

std::vector<Vec2> TableRenderer::roundRectPoints(const Vec2& origin, const Vec2& destination, float radius,
                                                 unsigned segments) {
    const float r = usableRadius(radius);
    const unsigned s = usableSegments(segments);
    // Built from the same limited r and s as the loops below, so the table holds exactly the s + 1
    // entries they index.
    const std::vector<Vec2> e = cornerTable(r, s);
    // The two corner points may come in any order; sorting them keeps the outline clockwise.
    const float minX = std::min(origin.x, destination.x);
    const float maxX = std::max(origin.x, destination.x);
    const float minY = std::min(origin.y, destination.y);
    const float maxY = std::max(origin.y, destination.y);

    std::vector<Vec2> points;
    points.reserve(4 * (s + 1));
    for (unsigned i = 0; i <= s; ++i)
        points.emplace_back(minX + r - e[i].x, maxY - r + e[i].y);
    // The table is read forwards and backwards in turn, so each corner starts on the side where
    // the previous one ended: the upper left ends at (minX + r, maxY) and this one starts at (maxX
    // - r, maxY).
    for (unsigned i = 0; i <= s; ++i)
        points.emplace_back(maxX - r + e[s - i].x, maxY - r + e[s - i].y);
    for (unsigned i = 0; i <= s; ++i)
        points.emplace_back(maxX - r + e[i].x, minY + r - e[i].y);
    for (unsigned i = 0; i <= s; ++i)
        points.emplace_back(minX + r - e[s - i].x, minY + r - e[s - i].y);
    return points;
}

void TableRenderer::drawRoundRect(const Vec2& origin, const Vec2& destination, float radius, unsigned segments,
                                  bool fill, const RgbaF& color, DrawNode* node) {
    if (!node)
        return;
    const std::vector<Vec2> points = roundRectPoints(origin, destination, radius, segments);
    if (fill)
        node->addFilledPolygon(points, color);
    else
        node->addPolygonOutline(points, color);
}

void TableRenderer::drawCard(Card card, int x, int y, DrawNode* node) {
    // The face style is fetched at every call, not kept in the renderer.
    drawCardInStyle(card, x, y, SettingsManager().getSettings().cardFace, node);
}

void TableRenderer::drawCard(Card card, const Vec2& p, DrawNode* node) {
    drawCard(card, wholeNumber(p.x), wholeNumber(p.y), node);
}

// Only the card shape is placed by (x, y). The label and the pictures are placed by the node's
// content size, so they line up with the shape when the node is as large as the card and (x, y) is
// its lower-left corner.
void TableRenderer::drawCardInStyle(Card card, int x, int y, int faceStyle, DrawNode* node) {
    if (!layout || !node)
        return;
    drawCardShape(x, y, node);
    const int n = cornerSuitSide();
    const Size area = node->contentSize();

    if (TextNode* label = TextNode::create(card.getNumberSymbol(), kFontName, static_cast<float>(layout->labelSize))) {
        label->setTextColor(card.isRed() ? engine::Rgba8(255, 0, 0, 255) : engine::Rgba8(0, 0, 0, 255));
        label->setAnchorPoint(Vec2(0.0f, 1.0f));
        label->setPosition(2.0f, area.height);
        node->addChild(label);
    }

    const std::string suitPicture = getArtDrawableId(card.value);
    if (ImageNode* suit = ImageNode::create(suitPicture)) {
        suit->setContentSize(Size(static_cast<float>(n), static_cast<float>(n)));
        suit->setAnchorPoint(Vec2(1.0f, 1.0f));
        suit->setPosition(area.width - 2.0f, area.height - 2.0f);
        node->addChild(suit);
    }

    // The face style matters for ranks 11 and up only; lower cards get the large suit in every
    // style.
    const bool court = card.numberValue() >= 11;
    if (!court || faceStyle == 0) {
        // For a card 120 wide and 180 tall the label size is 58 and the corner suit 43, so the
        // centre suit is 120 - 43 + 20 = 97 wide.
        const int w = wholeNumber(layout->cardWidth - static_cast<float>(n) + 20.0f);
        if (ImageNode* centre = pictureOfWidth(suitPicture, static_cast<float>(w))) {
            centre->setAnchorPoint(Vec2(0.5f, 0.0f));
            centre->setPosition(area.width / 2.0f, 5.0f);
            node->addChild(centre);
        }
    } else if (faceStyle == 1) {
        // Narrower by the corner suit's side: with the same card the art is 77 wide and, ending 6
        // units from the right edge, starts at x 37.
        const int w = wholeNumber(layout->cardWidth - static_cast<float>(n));
        if (ImageNode* art = pictureOfWidth(getJQKDrawableId(card), static_cast<float>(w))) {
            art->setAnchorPoint(Vec2(1.0f, 0.0f));
            art->setPosition(area.width - 6.0f, 6.0f);
            node->addChild(art);
        }
    }
}

void TableRenderer::drawCardBack(int x, int y, DrawNode* node) {
    if (!layout || !node)
        return;
    // The back is stretched to the card size whatever its own proportions, and unlike the face's
    // pictures it is placed at (x, y).
    if (ImageNode* back = ImageNode::create(CustomConfig::getCurrentCardBg())) {
        back->setContentSize(Size(layout->cardWidth, layout->cardHeight));
        back->setAnchorPoint(Vec2(0.0f, 0.0f));
        back->setPosition(static_cast<float>(x), static_cast<float>(y));
        node->addChild(back);
    }
    drawCardShape(x, y, node);
}

void TableRenderer::drawCardBack(const Vec2& p, DrawNode* node) {
    drawCardBack(wholeNumber(p.x), wholeNumber(p.y), node);
}

void TableRenderer::drawDeckCompact(const Deck& deck, const Vec2& p, DrawNode* node) {
    // The empty pile is ruled out first, so index 0, the top card, exists when its face is drawn.
    if (deck.getCardsCount() == 0)
        drawEmptyDeck(p, node);
    else if (deck.getOpenCardsCount() == 0)
        drawCardBack(p, node);
    else
        drawCard(deck.getCardAt(0), p, node);
}

void TableRenderer::drawEmptyDeck(const Vec2& p, DrawNode* node) {
    if (!layout)
        return;
    drawRoundRect(p, p + Vec2(layout->cardWidth, layout->cardHeight), layout->cornerRadiusX, kCornerSegments, false,
                  kSpotWhite, node);
}

void TableRenderer::drawFoundationSpot(const Vec2& center, DrawNode* node) {
    if (!layout || !node)
        return;
    drawDeckSpot(center, node);
    const Vec2 o = spotOrigin(center);
    // The same width as the large suit on a card face. A mark of 97 in a 120 x 180 card is inset
    // by 11.5 at the sides and 41.5 above and below.
    const int side = wholeNumber(layout->cardWidth - static_cast<float>(cornerSuitSide()) + 20.0f);
    if (ImageNode* mark = ImageNode::create(kFoundationMarkPicture)) {
        mark->setOpacity(kFoundationMarkOpacity);
        mark->setContentSize(Size(static_cast<float>(side), static_cast<float>(side)));
        mark->setAnchorPoint(Vec2(0.0f, 0.0f));
        mark->setPosition(o.x + (layout->cardWidth - static_cast<float>(side)) / 2.0f,
                          o.y + (layout->cardHeight - static_cast<float>(side)) / 2.0f);
        node->addChild(mark);
    }
}

void TableRenderer::drawDeckSpot(const Vec2& center, DrawNode* node) {
    if (!layout)
        return;
    const Vec2 o = spotOrigin(center);
    drawRoundRect(o, o + Vec2(layout->cardWidth, layout->cardHeight), layout->cornerRadiusX, kCornerSegments, false,
                  kSpotWhite, node);
}

void TableRenderer::drawTableSpots(DrawNode* node) {
    if (!layout || !node)
        return;
    // The waste and the stock, at indices 11 and 12, get no spot.
    for (int i = 0; i < 4; ++i)
        drawFoundationSpot(layout->deckLoc[i], node);
    for (int i = 4; i <= 10; ++i)
        drawDeckSpot(layout->deckLoc[i], node);
}

std::string TableRenderer::getArtDrawableId(int cardValue) {
    const int suit = cardValue / 13;
    return "gameRes/suit" + std::to_string(suit >= 3 ? 3 : suit) + ".png";
}

std::string TableRenderer::getJQKDrawableId(Card card) {
    const int rank = card.numberValue();
    if (rank < 11 || rank > 13)
        return std::string();
    return "gameRes/card_" + std::to_string(card.getSuit()) + "_" + std::to_string(rank) + ".png";
}

int TableRenderer::computeYForCardIndex(const Deck& deck, int index, const Vec2& base) const {
    if (!layout)
        return wholeNumber(base.y);
    return wholeNumber(base.y + layout->computeDeckYOffset(deck, index));
}

// Reads the layout unchecked, so callers must have tested it first. The outline is added after the
// fill because both run along the same points.
void TableRenderer::drawCardShape(int x, int y, DrawNode* node) {
    const Vec2 from(static_cast<float>(x), static_cast<float>(y));
    const Vec2 to = from + Vec2(layout->cardWidth, layout->cardHeight);
    drawRoundRect(from, to, layout->cornerRadiusX, kCornerSegments, true, kCardWhite, node);
    drawRoundRect(from, to, layout->cornerRadiusX, kCornerSegments, false, kOutlineBlack, node);
}

Vec2 TableRenderer::spotOrigin(const Vec2& center) const {
    // Half a card and one more unit are taken off before truncating: a centre of (100, 200) with a
    // 120 x 180 card gives (39, 109).
    return Vec2(static_cast<float>(wholeNumber(center.x - layout->cardWidth / 2.0f - 1.0f)),
                static_cast<float>(wholeNumber(center.y - layout->cardHeight / 2.0f - 1.0f)));
}

int TableRenderer::cornerSuitSide() const {
    // Multiplying first loses less to whole-number division: a label size of 58 gives 174 / 4 =
    // 43, where dividing first would give 42.
    return (layout->labelSize * 3) / 4;
}
