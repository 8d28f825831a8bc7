/*
 * Carries moves from the table model to the screen. The cards involved are looked up in the piles,
 * the model plays or takes back the move at once, and slides, turns and z-orders then bring the
 * views after it, so the model is already at its end state while the pictures still travel. Work
 * that has to wait for them goes through later, which runs it on the scene. cardViews and
 * cardFaceUp are indexed by card value; a flag tells the side a card shows or is turning to, so
 * turns go through flipCard, while restoreTableState sets the flags from the model. Positions in a
 * pile count from the top card, which is 0.
 */
#include "table/Mover.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "engine/nodes/ParticleBurst.h"
#include "model/Deck.h"
#include "model/RecycleWasteMove.h"
#include "model/STable.h"
#include "model/Solver.h"
#include "storage/SettingsManager.h"
#include "table/CardView.h"
#include "table/SLayout.h"
#include "table/Shake.h"
#include "table/TableHost.h"
#include "table/TableState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using engine::Vec2;

namespace {

constexpr const char* kClickSound = "sounds/click.mp3";
// Cards in flight are drawn over every card at rest.
constexpr int kMovingZ = 100;
// How far a card at rest may lie from its computed place.
constexpr float kRestTolerance = 1.5f;
// The game's particle bursts lie over everything on the scene.
constexpr int kBurstZ = 1000;

} // namespace

Mover::Mover(TableState& s, TableHost& h) : state(s), host(h) {}

// A value outside 0 to kCardCount - 1 gives null instead of an index outside cardViews, so callers
// test the view and not the card.
CardView* Mover::view(Card card) const {
    return card.value >= 0 && card.value < TableState::kCardCount ? state.cardViews[card.value] : nullptr;
}

void Mover::slideTo(CardView* v, const Vec2& p, float seconds) {
    if (!v)
        return;
    // Without the stop, an older slide would go on beside the new one and pull the card towards
    // another place. The stop also drops a callback still waiting in an interrupted sequence on
    // this card.
    v->stopAllActions();
    v->runAction(engine::MoveTo::create(seconds, p));
}

void Mover::play(const char* path) const {
    if (state.playEffect)
        state.playEffect(path);
}

// The callers raise foundationRun first, so the number in the path runs from 1 to 10.
void Mover::playScoreSound() const {
    char path[32];
    std::snprintf(path, sizeof path, "sounds/score%d.mp3", foundationRun);
    play(path);
}

// The action hangs on the scene and not on a card, so stopping a card's actions leaves it running.
// Callbacks that capture this need the mover to be alive when the delay ends. Without a scene f is
// not run at all.
void Mover::later(float delay, const std::function<void()>& f) {
    if (state.scene)
        state.scene->runAction(engine::Sequence::create(engine::Delay::create(delay), engine::CallBack::create(f)));
}

void Mover::move(MoveInterface* m) {
    if (!m || !state.table() || !state.layout)
        return;
    STable& table = *state.table();
    const SLayout& layout = *state.layout;
    const float d = TableState::kBaseDuration;
    const int from = m->getFromDeckIndex();
    const int to = m->getToDeckIndex();
    const int cardIndex = m->getCardIndex();

    play(kClickSound);
    // Cards that an earlier move raised to kMovingZ are still up there, because nothing lowers
    // them when they land. They return to their resting order here, before the new cards are
    // raised over them.
    resetZOrder();
    state.session->moveBegins();
    // A recycle is taken out before the pile tests and the run reset below, so it needs no valid
    // deck indexes and leaves foundationRun as it was.
    if (RecycleWasteMove* recycle = dynamic_cast<RecycleWasteMove*>(m)) {
        recycleWaste(recycle);
        return;
    }
    if (!STable::isPile(to) || !STable::isPile(from)) {
        // The mover owns the move, and this one will not reach the table's history, so it has to
        // be freed here.
        delete m;
        return;
    }
    const Vec2 target = layout.deckLoc[to];

    if (STable::isFoundation(to)) {
        // The run stops at 10, the last score sound: an eleventh foundation move in a row plays
        // number 10 again.
        foundationRun = std::min(foundationRun + 1, 10);
        playScoreSound();
    } else {
        foundationRun = 0;
    }

    // A draw onto a draw-three waste is laid out by fanWaste from the waste after the move, so the
    // carried cards are not collected for it. A draw-one draw takes the ordinary path. For a fan
    // draw suit stays 0, which does no harm since endOfMove uses it for foundations alone.
    const bool fanDraw = to == STable::kWaste && table.isDrawThree();
    int suit = 0;
    // The carried cards, bottom one first; they keep their positions within the run.
    std::vector<CardView*> carried;
    // The cards must be read before table.play takes them off the source pile. With cardIndex 2,
    // positions 2, 1 and 0 go into carried in that order, so carried[0] is the lowest card of the
    // run.
    if (!fanDraw) {
        const Deck& source = *table.getDeck(from);
        suit = source.getCardAt(cardIndex).getSuit();
        for (int k = 0; k <= cardIndex; ++k)
            carried.push_back(view(source.getCardAt(cardIndex - k)));
    }

    STable::Flipped flipped;
    // The history owns m from here on, which is why its indexes were copied to locals above.
    table.play(m, flipped);
    createFlipAnims(flipped.firstHalf, !isLeftHand(), 2 * d, 0);
    if (!fanDraw) {
        // Places on the pile as it now lies, so that a column that had to close up its steps
        // takes the cards at its new steps.
        const Deck& destination = *table.getDeck(to);
        for (int k = 0; k <= cardIndex; ++k) {
            // carried[k] now lies at position cardIndex - k of the destination. With cardIndex 2,
            // the lowest card is at position 2 and has the smallest offset, the last one is at
            // position 0 and hangs lowest; their z-orders are 100, 101 and 102. Waste and
            // foundation cards lie on the pile's place itself.
            const float y = STable::isInTableau(to) ? target.y - layout.computeDeckYOffset(destination, cardIndex - k) : target.y;
            slideTo(carried[k], Vec2(target.x, y), d);
            if (carried[k])
                carried[k]->setLocalZOrder(kMovingZ + k);
        }
        // Both columns may have new steps: the destination can close up as it grows, the source
        // can open out as it shrinks. The carried cards are still far from their places, so in a
        // tableau they simply get the same slide once more.
        settleTableauPile(to, d);
        settleTableauPile(from, d);
    }
    state.session->recordMove();

    if (fanDraw)
        fanWaste(target.y);
    // These turns wait for d, the length of the slides, so they begin when the moved cards have
    // arrived.
    createFlipAnims(flipped.secondHalf, false, 2 * d, d);
    // A card has left the fan, so the cards now on top of the waste move over to fill its slots.
    if (table.isDrawThree() && from == STable::kWaste)
        fixWasteIfDrawThree(0);
    later(d, [this, fanDraw, to, suit] { endOfMove(fanDraw, to, suit); });
}

// Runs after table.play, so the new cards are already on the waste. Row n - 1 of kSlots fits n
// cards: a single card lies on the pile's place, two lie one offset to the right and left, three
// fill right, middle and left. An empty waste skips the loop, and with it the row index -1.
void Mover::fanWaste(float y) {
    const Deck& waste = *state.table()->getWaste();
    const float wx = state.layout->deckLoc[STable::kWaste].x;
    const float offset = state.layout->getDrawThreeWasteOffset();
    const float d = TableState::kBaseDuration;
    const int n = std::min(waste.getCardsCount(), 3);
    // Positions 0 ... n - 1 from the right (top card in front) to the left.
    static const float kSlots[3][3] = {{0, 0, 0}, {1, -1, 0}, {1, 0, -1}};
    for (int i = 0; i < n; ++i) {
        CardView* v = view(waste.getCardAt(i));
        slideTo(v, Vec2(wx + kSlots[n - 1][i] * offset, y), d);
        // The top card, i = 0, gets the highest z-order: with three cards 102, 101 and 100 from
        // right to left.
        if (v)
            v->setLocalZOrder(kMovingZ + n - 1 - i);
    }
}

void Mover::endOfMove(bool fanDraw, int to, int suit) {
    // This runs d seconds after the move, so the table and the layout are tested anew.
    if (!state.table() || !state.layout)
        return;
    if (fanDraw) {
        const Deck& waste = *state.table()->getWaste();
        const float x = state.layout->deckLoc[STable::kWaste].x - state.layout->getDrawThreeWasteOffset();
        // Positions 3 and deeper may still lie in the slots of the previous fan. They jump under
        // the left card without a slide, which goes unseen because the new three cards have just
        // landed over those slots.
        for (int i = 3; i < waste.getCardsCount(); ++i)
            if (CardView* v = view(waste.getCardAt(i)))
                v->setPositionX(x);
    }
    if (STable::isFoundation(to))
        suitBurst(state.layout->deckLoc[to], suit);
    if (state.table()->isSolved())
        host.showWinMenu();
}

void Mover::suitBurst(const Vec2& pilePosition, int suit) {
    if (!state.scene)
        return;
    engine::ParticleBurst::Settings settings;
    settings.count = 15;
    settings.duration = 0.1f;
    settings.life = 0.1f;
    settings.lifeVariance = 1.0f;
    settings.speed = 200.0f;
    settings.speedVariance = 105.0f;
    settings.startSize = 50.0f;
    settings.endSize = 50.0f;
    settings.startColor = engine::RgbaF{1.0f, 1.0f, 1.0f, 1.0f};
    settings.startColorVariance = engine::RgbaF{1.0f, 1.0f, 1.0f, 1.0f};
    char picture[32];
    // The clamp keeps the picture name within the four suit numbers 0 to 3.
    std::snprintf(picture, sizeof picture, "gameRes/ps_suit%d.png", std::clamp(suit, 0, 3));
    engine::ParticleBurst* burst = engine::ParticleBurst::create(picture, settings);
    if (!burst)
        return;
    // Pile places are in the coordinates of effectsView, while the burst becomes a child of the
    // scene, so the point goes through world space. Without effectsView the place is taken as a
    // world point.
    Vec2 world = pilePosition;
    if (state.effectsView)
        world = state.effectsView->convertToWorldSpace(pilePosition);
    burst->setPosition(state.scene->convertToNodeSpace(world));
    state.scene->addChild(burst, kBurstZ);
}

// The views are started before table.play, because the loop needs the cards while they are still
// on the waste.
void Mover::recycleWaste(RecycleWasteMove* m) {
    STable& table = *state.table();
    const Deck& waste = *table.getWaste();
    const float d = TableState::kBaseDuration;
    const Vec2 stock = state.layout->deckLoc[STable::kStock];
    const bool leftHand = isLeftHand();
    for (int i = 0; i < waste.getCardsCount(); ++i) {
        const Card card = waste.getCardAt(i);
        CardView* v = view(card);
        if (!v)
            continue;
        v->stopAllActions();
        // The stock's z-orders are set again as each card lands. By then the model holds the cards
        // in the stock, so updateGameDeck finds them there.
        v->runAction(engine::Sequence::create(engine::MoveTo::create(d, stock),
                                              engine::CallBack::create([this] { updateGameDeck(); })));
        flipCard(card.value, leftHand, d, 0);
    }
    table.play(m);
    state.session->recordMove();
}

void Mover::undo() {
    if (!state.table() || !state.layout || state.table()->getHistory().empty())
        return;
    STable& table = *state.table();
    const SLayout& layout = *state.layout;
    const float d = TableState::kBaseDuration;
    play(kClickSound);
    resetZOrder();

    STable::Flipped flipped;
    // The model goes back first, so everything below reads the piles as they are after the undo:
    // the returned cards are again positions 0 to cardIndex of the pile they came from.
    MoveInterface* m = table.undo(flipped);
    const int from = m->getFromDeckIndex();
    const int to = m->getToDeckIndex();
    const int cardIndex = m->getCardIndex();
    const bool recycle = dynamic_cast<RecycleWasteMove*>(m) != nullptr;

    createFlipAnims(flipped.firstHalf, true, 2 * d, 0);
    state.session->recordUndo();
    // The turn flag is an exclusive or: an ordinary undo passes true for the left hand, an undone
    // recycle passes true for the right hand.
    createFlipAnims(flipped.secondHalf, recycle != isLeftHand(), 2 * d, 0);

    if (STable::isPile(from)) {
        const Deck& source = *table.getDeck(from);
        Vec2 p = layout.deckLoc[from];
        if (STable::isInTableau(from))
            p.y -= layout.computeDeckYOffset(source, cardIndex);
        // On a draw-three waste the cards first aim at the left slot of the fan;
        // fixWasteIfDrawThree below then redirects the upper ones.
        if (from == STable::kWaste && table.isDrawThree())
            p.x -= layout.getDrawThreeWasteOffset();
        const float step = layout.computePileSteps(source).faceUp;
        // Walks from the lowest returned card to the top. With cardIndex 2, positions 2, 1 and 0
        // aim at p, one step lower and two steps lower, with z-orders 100, 101 and 102. The
        // face-up step serves for all of them.
        for (int i = cardIndex, z = kMovingZ; i >= 0; --i, ++z) {
            CardView* v = view(source.getCardAt(i));
            slideTo(v, p, d);
            if (v)
                v->setLocalZOrder(z);
            if (STable::isInTableau(from))
                p.y -= step;
        }
        settleTableauPile(from, d);
        if (!recycle)
            settleTableauPile(to, d);
    }
    // This has to follow the slides above: its own slides replace theirs for the cards of the fan.
    if (table.isDrawThree() && (from == STable::kWaste || to == STable::kWaste))
        fixWasteIfDrawThree(0);
    state.session->keepForRedo(m);
}

void Mover::redo() {
    if (!state.session || !state.table() || !state.layout)
        return;
    // Going through move gives a repeated move the same sounds, animation and recording as a new
    // one, and hands it back to the history.
    if (MoveInterface* m = state.session->takeRedo())
        move(m);
}

// Turning a pile's top card toggles its flag, so this expects the flags to be face down
// beforehand, as collectCards leaves them.
void Mover::deal() {
    if (!state.table() || !state.layout)
        return;
    const SLayout& layout = *state.layout;
    const float d = TableState::kBaseDuration;
    for (CardView* v : state.cardViews)
        if (v) {
            v->stopAllActions();
            v->setPosition(layout.deckLoc[STable::kStock]);
        }
    for (int i = 0; i < STable::kTableauCount; ++i) {
        const Deck& pile = *state.table()->getDeck(STable::kFirstTableau + i);
        const int n = pile.getCardsCount();
        if (n == 0)
            continue;
        Vec2 p = layout.deckLoc[STable::kFirstTableau + i];
        const float step = layout.computePileSteps(pile).faceDown;
        for (int e = 1; e <= n; ++e) {
            CardView* v = view(pile.getCardAt(n - e));
            if (v) {
                v->setLocalZOrder(e + 1);
                // With i + 1 cards in column i, i - n + e equals e - 1, so the delay depends on
                // the row alone: the first row leaves at 0, the second at d / 3, the seventh at 2
                // * d. e counts from the bottom card, and its z-order e + 1 matches the resting
                // order from 2 upwards.
                v->runAction(engine::Sequence::create(
                    engine::Delay::create(d * static_cast<float>(i - n + e) / 3.0f),
                    engine::EaseExponentialIn::create(engine::MoveTo::create(2 * d, p))));
            }
            p.y -= step;
        }
        // The piles turn their top cards from left to right, half of d apart, the first one second
        // after the start. Empty piles were skipped above, so position 0 exists.
        flipCard(pile.getCardAt(0).value, false, 2 * d, d * i * 0.5f + 1.0f);
    }
    later(d + 2.0f, [this] {
        updateGameDeck();
        host.onDealFinished();
    });
    host.updateMenu();
}

void Mover::collectCards() {
    host.hideWinView();
    if (!state.layout)
        return;
    const float d = TableState::kBaseDuration;
    const Vec2 stock = state.layout->deckLoc[STable::kStock];
    // The delay is drawn in whole milliseconds below d. The test for m > 0 below avoids a division
    // by zero if d were under a millisecond.
    const int m = static_cast<int>(d * 1000);
    float latest = 0.0f;
    for (int card = 0; card < TableState::kCardCount; ++card) {
        CardView* v = state.cardViews[card];
        if (!v)
            continue;
        const float r = static_cast<float>(m > 0 ? std::rand() % m : std::rand()) / 1000.0f;
        latest = std::max(latest, r);
        // Read before flipCard toggles it, since the rotation target and the test for a turn both
        // need the side shown now.
        const bool faceUp = state.cardFaceUp[card];
        // The cards may still be falling from showGameWonEffect; the stop ends that, and the
        // rotation to 0 takes out their tilt.
        v->stopAllActions();
        v->runAction(engine::Sequence::create(
            engine::Delay::create(r),
            engine::EaseExponentialIn::create(engine::Spawn::create(
                engine::MoveTo::create(2 * d, stock),
                engine::RotateTo::create(2 * d, 0.0f, faceUp ? v->rotationY() : 0.0f)))));
        if (faceUp)
            flipCard(card, false, d, r);
    }
    // A card takes 2 * d after its own delay, so the longest delay plus 2 * d is when the last one
    // reaches the stock. Dealing sooner would cut off flights under way.
    later(latest + 2 * d, [this] { deal(); });
}

void Mover::returnCards(std::vector<CardView*>& views, int deckIndex, int cardIndex) {
    if (!state.table() || !state.layout || !STable::isPile(deckIndex))
        return;
    const SLayout& layout = *state.layout;
    const float d = TableState::kBaseDuration;
    const bool fannedWaste = deckIndex == STable::kWaste && state.table()->isDrawThree();
    // Whole-number places, each truncated once, so that none is more than a unit from where
    // the card rests.
    float x = layout.deckLoc[deckIndex].x;
    float y = layout.deckLoc[deckIndex].y;
    const Deck& pile = *state.table()->getDeck(deckIndex);
    if (STable::isInTableau(deckIndex))
        y -= layout.computeDeckYOffset(pile, cardIndex);
    const float step = layout.computePileSteps(pile).faceUp;
    // The top card of the fan rests one offset to the right of the pile's place.
    if (fannedWaste)
        x += layout.getDrawThreeWasteOffset();
    // Goes backwards because views has the top card first, while x and y describe the lowest
    // dragged card, position cardIndex. A null view still uses up its step, so the others keep
    // their places.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const Vec2 place(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
        if (*it)
            (*it)->runAction(engine::Sequence::create(engine::MoveTo::create(d, place),
                                                      engine::CallBack::create([this] { resetZOrder(); })));
        y -= step;
    }
    if (fannedWaste)
        fixWasteIfDrawThree(0);
}

// The comparison uses the view's present position, so a card still on its way counts as out of
// place and its slide starts again with this duration.
void Mover::settleTableauPile(int deckIndex, float seconds) {
    if (!state.table() || !state.layout || !STable::isInTableau(deckIndex))
        return;
    const SLayout& layout = *state.layout;
    const Deck& pile = *state.table()->getDeck(deckIndex);
    const Vec2 base = layout.deckLoc[deckIndex];
    for (int i = 0; i < pile.getCardsCount(); ++i) {
        CardView* v = view(pile.getCardAt(i));
        const Vec2 place(base.x, base.y - layout.computeDeckYOffset(pile, i));
        // Cards at rest lie within a unit of their place (some places are whole numbers).
        if (v && (std::fabs(v->positionX() - place.x) > kRestTolerance ||
                  std::fabs(v->positionY() - place.y) > kRestTolerance))
            slideTo(v, place, seconds);
    }
}

// from takes the part of the top card: with from 1, the second card of the waste goes to the right
// slot as if the first were not there.
void Mover::fixWasteIfDrawThree(int from) {
    if (!state.table() || !state.layout)
        return;
    const Deck& waste = *state.table()->getWaste();
    const SLayout& layout = *state.layout;
    const float d = TableState::kBaseDuration;
    const float bx = static_cast<float>(static_cast<int>(layout.deckLoc[STable::kWaste].x));
    const float by = static_cast<float>(static_cast<int>(layout.deckLoc[STable::kWaste].y));
    const float offset = layout.getDrawThreeWasteOffset();
    const int n = waste.getCardsCount();
    if (state.table()->isDrawThree()) {
        // The fan needs two cards from position from on; with fewer, nothing is moved.
        if (from + 1 >= n || from < 0)
            return;
        slideTo(view(waste.getCardAt(from)), Vec2(bx + offset, by), d);
        // Two cards take the right and left slots and leave the middle free, as in fanWaste. With
        // from 0 and five cards, 0, 1 and 2 go right, middle and left, while 3 and 4 stay where
        // they are.
        if (from + 2 < n) {
            slideTo(view(waste.getCardAt(from + 1)), Vec2(bx, by), d);
            slideTo(view(waste.getCardAt(from + 2)), Vec2(bx - offset, by), d);
        } else {
            slideTo(view(waste.getCardAt(from + 1)), Vec2(bx - offset, by), d);
        }
        return;
    }
    for (int i = std::max(from, 0); i < n; ++i) {
        CardView* v = view(waste.getCardAt(i));
        if (v && v->positionX() != bx)
            slideTo(v, Vec2(bx, by), d);
    }
}

// Works without animation, so it can be called in the middle of one: whatever was running is
// stopped and the views are set from the model alone.
void Mover::restoreTableState() {
    if (!state.table() || !state.layout)
        return;
    const SLayout& layout = *state.layout;
    for (CardView* v : state.cardViews)
        if (v) {
            v->stopAllActions();
            // A turn still running on a layer would show the wrong side later.
            for (const char* name : {CardView::kFaceLayer, CardView::kBackLayer})
                if (engine::Node* layer = v->childByName(name)) {
                    layer->stopAllActions();
                    layer->setOrbitView(engine::OrbitView());
                }
        }
    for (int j = 0; j < STable::kPileCount; ++j) {
        const Deck& pile = *state.table()->getDeck(j);
        Vec2 p = layout.deckLoc[j];
        const SLayout::PileSteps steps = layout.computePileSteps(pile);
        int z = 2;
        for (int i = pile.getCardsCount() - 1; i >= 0; --i, ++z) {
            const Card card = pile.getCardAt(i);
            CardView* v = view(card);
            const bool faceUp = pile.isCardOpen(i);
            // The flag is taken from the pile here, not toggled, so that later flipCard calls
            // start from the side really shown. It is set even when the card has no view.
            state.cardFaceUp[card.value] = faceUp;
            if (v) {
                v->setLocalZOrder(z);
                v->setPosition(p);
                if (engine::Node* face = v->childByName(CardView::kFaceLayer))
                    face->setVisible(faceUp);
                if (engine::Node* back = v->childByName(CardView::kBackLayer))
                    back->setVisible(!faceUp);
                if (faceUp)
                    v->setRotationY(0.0f);
            }
            if (STable::isInTableau(j))
                p.y -= faceUp ? steps.faceUp : steps.faceDown;
        }
    }
    const Deck& waste = *state.table()->getWaste();
    // The loop above left the waste on its pile's place, which is already right for draw-one and
    // for fewer than two cards.
    if (!state.table()->isDrawThree() || waste.getCardsCount() < 2)
        return;
    const float wx = layout.deckLoc[STable::kWaste].x;
    const float offset = layout.getDrawThreeWasteOffset();
    for (int i = 0; i < waste.getCardsCount(); ++i) {
        // Same slots as fanWaste: top card right, second card in the middle if there is a third,
        // the rest left. With two cards the second goes left.
        const float x = i == 0 ? wx + offset : (i == 1 && waste.getCardsCount() > 2) ? wx : wx - offset;
        if (CardView* v = view(waste.getCardAt(i)))
            v->setPositionX(x);
    }
}

void Mover::animateAutoFinish() {
    if (!state.table() || !state.layout)
        return;
    STable& table = *state.table();
    const float d = TableState::kBaseDuration;

    // Where each card lies before the finish: its pile, or 0 when it is on a foundation already.
    int pileOf[TableState::kCardCount] = {};
    // Must run before the solver, which moves the cards off these piles. 0 can stand for no flight
    // because pile 0 is itself a foundation.
    for (int card = 0; card < TableState::kCardCount; ++card) {
        int where[2] = {0, 0};
        if (table.findCard(Card(static_cast<CardEnum>(card)), where) && !STable::isFoundation(where[0]))
            pileOf[card] = where[0];
    }
    // Each suit's foundation: a started foundation keeps its suit, the others go to the empty
    // foundations in suit order.
    int foundationOf[4] = {-1, -1, -1, -1};
    for (int f = STable::kFirstFoundation; STable::isFoundation(f); ++f)
        if (table.getDeck(f)->getCardsCount() > 0)
            foundationOf[table.getDeck(f)->getCardAt(0).getSuit()] = f;
    for (int suit = 0, next = 0; suit < 4; ++suit) {
        if (foundationOf[suit] >= 0)
            continue;
        while (STable::isFoundation(next) && table.getDeck(next)->getCardsCount() > 0)
            ++next;
        foundationOf[suit] = STable::isFoundation(next) ? next++ : STable::kFirstFoundation;
    }

    // From here the model holds the finished game; the flights below only bring the picture after
    // it.
    Solver().autoComplete(table);
    // The model places the Aces by its own rule; the cards fly to where it put them.
    for (int f = STable::kFirstFoundation; STable::isFoundation(f); ++f)
        if (table.getDeck(f)->getCardsCount() > 0)
            foundationOf[table.getDeck(f)->getCardAt(0).getSuit()] = f;

    autoFinishZ = kMovingZ;
    float s = 0.0f;
    int z = kMovingZ;
    for (int rank = 0; rank < 13; ++rank)
        for (int suit = 0; suit < 4; ++suit) {
            // A card value is its rank plus 13 times its suit: rank 2 of suit 1 is 15. With rank
            // as the outer loop, all the cards of one rank leave before the next rank starts.
            const int card = rank + 13 * suit;
            CardView* v = state.cardViews[card];
            if (pileOf[card] == 0 || !v)
                continue;
            const Vec2 target = state.layout->deckLoc[foundationOf[suit]];
            // The callback sits between delay and flight, so z-order, burst and score sound come
            // at take-off. The counter is read at that moment: the first card gets 100, the next
            // 101, and a later card flies over those before it.
            v->runAction(engine::Sequence::create(engine::Delay::create(s), engine::CallBack::create([this, v, target, suit] {
                                                      v->setLocalZOrder(autoFinishZ++);
                                                      foundationRun = std::min(foundationRun + 1, 10);
                                                      suitBurst(target, suit);
                                                      playScoreSound();
                                                  }),
                                                  engine::MoveTo::create(d, target)));
            if (!state.cardFaceUp[card])
                flipCard(card, false, d, s);
            // Until take-off the order is reversed: cards that leave sooner lie on top, so none
            // has to come out from under one still waiting. Even 52 cards would reach down to 49
            // only.
            v->setLocalZOrder(z--);
            s += d / 3.0f;
        }
    // s has already moved one gap past the last take-off. With six cards it is 2 * d, the last
    // card leaves at 5/3 d and lands at 8/3 d, and the panel follows at 3 * d.
    later(s + d, [this] { host.showWinMenu(); });
}

void Mover::showGameWonEffect(float startDelay) {
    if (!state.layout)
        return;
    const float d = TableState::kBaseDuration;
    const float fallHeight = engine::Director::instance()->visibleSize().height;
    const float cw = state.layout->cardWidth;
    for (int v = 0; v < TableState::kCardCount; ++v) {
        CardView* card = state.cardViews[v];
        if (!card)
            continue;
        const int q = v / 13;
        const int c = v % 13;
        // The distance grows with the suit, so the four suits swing to different widths: with an
        // area 800 wide and cards 80 wide, q = 0 gives 60 and q = 3 gives 660.
        engine::MoveBy* sway = engine::MoveBy::create(2 * d, Vec2((state.layout->areaWidth * (2 * q + 1) - 4 * cw) / 8, 0));
        // Ranks start 5 * d apart and suits 2 * d apart, so card 15, with c = 2 and q = 1, waits
        // 12 * d beyond startDelay. The four swings take 8 * d of the 10 * d fall and cancel out,
        // so the card ends under the place it started from.
        card->runAction(engine::Sequence::create(
            engine::Delay::create(startDelay + 5 * d * c + 2 * d * q),
            engine::Spawn::create(engine::MoveBy::create(10 * d, Vec2(0, -fallHeight)),
                                  engine::Sequence::create(sway, sway->reverse(), sway->clone(), sway->reverse()),
                                  engine::RotateTo::create(10 * d, 85.0f, 0.0f))));
    }
}

void Mover::resetZOrder() {
    resetZOrder(0, STable::kPileCount - 1);
}

// Leaves the other piles alone, so cards in flight to them keep their raised z-order.
void Mover::updateGameDeck() {
    resetZOrder(STable::kStock, STable::kStock);
}

void Mover::resetZOrder(int first, int last) {
    if (!state.table())
        return;
    for (int j = first; j <= last; ++j) {
        const Deck& pile = *state.table()->getDeck(j);
        int z = 2;
        for (int i = pile.getCardsCount() - 1; i >= 0; --i, ++z)
            if (CardView* v = view(pile.getCardAt(i)))
                v->setLocalZOrder(z);
    }
}

void Mover::shake(engine::Node* node) {
    if (node)
        node->runAction(Shake::create(0.3f, 5.0f));
}

// showFlip is given the new side, so it has to be called before the flag is toggled. The flag
// changes at once, not when the turn ends, and a second call for the same card turns it back.
void Mover::flipCard(int card, bool turnFlag, float duration, float delay) {
    if (card < 0 || card >= TableState::kCardCount)
        return;
    if (CardView* v = state.cardViews[card])
        v->showFlip(turnFlag, !state.cardFaceUp[card], duration, delay);
    state.cardFaceUp[card] = !state.cardFaceUp[card];
}

void Mover::createFlipAnims(std::vector<Card>& cards, bool turnFlag, float duration, float delay) {
    for (const Card& card : cards)
        flipCard(card.value, turnFlag, duration, delay);
}

bool Mover::isLeftHand() {
    // Without settings the table counts as right-handed.
    return state.settings && state.settings->leftHand();
}
