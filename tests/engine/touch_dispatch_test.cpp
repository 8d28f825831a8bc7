/*
 * Feeds touches and keys to the director's input dispatcher and compares the calls that reach the
 * listeners, in order, with an expected log. A beginning touch is offered to listeners from the
 * topmost node down; each answers whether it claims it, and a claim that swallows ends the search.
 * Moves, the end and a cancellation then go to the claimers alone, by finger id. Most tests build
 * boxes that log their calls and send one finger through them, so the log shows both who was asked
 * and who was passed over.
 */
#include "EngineTest.h"

#include "engine/input/KeyboardListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TouchDispatchTest : public EngineTest {
protected:
    // A 200 x 200 node at (x, y) whose listener claims touches inside it and logs every call.
    Node* addBox(Node* parent, const std::string& name, float x, float y, int z, bool swallow = true) {
        Node* box = Node::create();
        box->setName(name);
        box->setContentSize(Size(200, 200));
        box->setPosition(x, y);
        parent->addChild(box, z);
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onBegan = [this, box](Touch* t) {
            // A miss is logged too, so that a test can tell a node that was asked and declined
            // from one that was never asked.
            const bool hit = box->hitTest(t->location());
            log.push_back(box->name() + (hit ? ".claim" : ".pass"));
            return hit;
        };
        l->onMoved = [this, box](Touch*) { log.push_back(box->name() + ".moved"); };
        l->onEnded = [this, box](Touch*) { log.push_back(box->name() + ".ended"); };
        l->onCancelled = [this, box](Touch*) { log.push_back(box->name() + ".cancelled"); };
        // Ties the listener to the box: the box's place in the tree decides when it is asked, and
        // removing the box with clean-up takes the listener away. The handlers hold a plain
        // pointer to the box and rely on that.
        director()->input().addTouchListener(l, box);
        return box;
    }

    // A whole touch of finger 1 with a small move in it, so a claiming box logs a claim, a move
    // and an end.
    void tap(const Vec2& p) {
        input().touchBegan(1, p);
        input().touchMoved(1, p + Vec2(1, 1));
        input().touchEnded(1, p + Vec2(1, 1));
    }

    static InputDispatcher& input() { return director()->input(); }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(TouchDispatchTest, ATouchOnOverlappingNodesGoesToTheOneDrawnOnTop) {
    addBox(scene_, "under", 0, 0, 0);
    addBox(scene_, "over", 100, 100, 0);
    // The boxes cover 0 to 200 and 100 to 300 both ways, so (150, 150) lies in both. With equal
    // z-order the one added later is on top, and its swallowing claim keeps the other from being
    // asked.
    tap(Vec2(150, 150));
    EXPECT_EQ(log, (Log{"over.claim", "over.moved", "over.ended"}));

    log.clear();
    // This point is outside the upper box, which is asked first, declines, and lets the search go
    // on down.
    tap(Vec2(50, 50));
    EXPECT_EQ(log, (Log{"over.pass", "under.claim", "under.moved", "under.ended"}));
}

TEST_F(TouchDispatchTest, ZOrderDecidesBeforeInsertionOrder) {
    addBox(scene_, "raised", 0, 0, 5);
    // Added later, which would put it on top if both had the same z-order.
    addBox(scene_, "later", 0, 0, 0);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, (Log{"raised.claim", "raised.moved", "raised.ended"}));
}

TEST_F(TouchDispatchTest, ChildrenAreAboveTheirParentUnlessTheirZOrderIsNegative) {
    Node* parent = addBox(scene_, "parent", 0, 0, 0);
    addBox(parent, "front", 0, 0, 0);
    // Drawn below its parent, so it is the last of the three to be asked and a claim above it
    // keeps it out of the log.
    addBox(parent, "back", 0, 0, -1);
    input().touchBegan(1, Vec2(10, 10));
    input().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(log, (Log{"front.claim", "front.ended"}));

    // A hidden node is not asked at all, so the log has no pass for it and begins with the parent.
    parent->childByName("front")->setVisible(false);
    log.clear();
    input().touchBegan(1, Vec2(10, 10));
    input().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(log, (Log{"parent.claim", "parent.ended"}));
}

TEST_F(TouchDispatchTest, AClaimThatDoesNotSwallowLetsTheNodesUnderneathClaimToo) {
    addBox(scene_, "under", 0, 0, 0);
    // Claims without swallowing, so the search goes on and finds a second claimer; each later
    // event then reaches both, top one first.
    addBox(scene_, "over", 0, 0, 0, false);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, (Log{"over.claim", "under.claim", "over.moved", "under.moved", "over.ended", "under.ended"}));
}

TEST_F(TouchDispatchTest, HiddenOrDisabledAncestorsRefuseTheTouch) {
    struct Case {
        const char* what;
        bool visible, enabled;
    } cases[] = {{"hidden", false, true}, {"disabled", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Node* under = addBox(scene_, "under", 0, 0, 0);
        Node* holder = Node::create();
        // The z-order puts the holder and its box above the other one. The box would claim first
        // if its holder's state did not rule it out, and no pass is logged for it.
        scene_->addChild(holder, 1);
        addBox(holder, "over", 0, 0, 0);
        holder->setVisible(c.visible);
        holder->setEnabled(c.enabled);
        tap(Vec2(10, 10));
        EXPECT_EQ(log, (Log{"under.claim", "under.moved", "under.ended"}));
        // Both go before the next case, which adds boxes of the same names to the same scene.
        holder->removeFromParent();
        under->removeFromParent();
    }
}

TEST_F(TouchDispatchTest, MovesAndTheEndReachOnlyTheClaimerEvenAfterLeavingIt) {
    addBox(scene_, "left", 0, 0, 0);
    addBox(scene_, "right", 300, 0, 0);
    input().touchBegan(7, Vec2(10, 10));
    // The finger is now over the right box, which declined the touch at its beginning and so hears
    // nothing of it.
    input().touchMoved(7, Vec2(350, 10));
    input().touchEnded(7, Vec2(350, 10));
    EXPECT_EQ(log, (Log{"right.pass", "left.claim", "left.moved", "left.ended"}));
    EXPECT_EQ(input().activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, ACancelledTouchReachesTheClaimerAsACancellation) {
    addBox(scene_, "box", 0, 0, 0);
    input().touchBegan(1, Vec2(10, 10));
    input().touchCancelled(1);
    // The cancellation has already ended this touch, so an end with the same id finds nothing and
    // adds nothing to the log.
    input().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(log, (Log{"box.claim", "box.cancelled"}));
}

TEST_F(TouchDispatchTest, ATouchNobodyClaimsIsForgotten) {
    addBox(scene_, "box", 0, 0, 0);
    // False tells the caller that no listener claimed the touch.
    EXPECT_FALSE(input().touchBegan(1, Vec2(500, 500)));
    // Moving into the box does not offer the touch again; claims are made at the beginning alone.
    input().touchMoved(1, Vec2(10, 10));
    input().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(log, (Log{"box.pass"}));
}

TEST_F(TouchDispatchTest, TouchLocationsTrackTheFinger) {
    Node* box = Node::create();
    scene_->addChild(box);
    Vec2 start, previous, now;
    TouchListener* l = TouchListener::create();
    // Claims without a hit test: the node was given no size, and the listener's answer is what
    // counts.
    l->onBegan = [](Touch*) { return true; };
    l->onEnded = [&](Touch* t) {
        start = t->startLocation();
        previous = t->previousLocation();
        now = t->location();
    };
    input().addTouchListener(l, box);
    input().touchBegan(2, Vec2(1, 2));
    input().touchMoved(2, Vec2(3, 4));
    input().touchEnded(2, Vec2(5, 6));
    EXPECT_EQ(start, Vec2(1, 2));
    // The previous location is that of the last move, not of the beginning, because the end brings
    // a position of its own.
    EXPECT_EQ(previous, Vec2(3, 4));
    EXPECT_EQ(now, Vec2(5, 6));
}

TEST_F(TouchDispatchTest, ANodeRemovedWhileItHoldsATouchHearsNoMore) {
    Node* box = addBox(scene_, "box", 0, 0, 0);
    input().touchBegan(1, Vec2(10, 10));
    // Takes the listener away in the middle of a touch; the claim must not leave the dispatcher
    // calling into a node that may be gone.
    box->removeFromParent();
    input().touchMoved(1, Vec2(20, 20));
    input().touchEnded(1, Vec2(20, 20));
    EXPECT_EQ(log, (Log{"box.claim"}));
    EXPECT_EQ(input().touchListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, AHandlerMayRemoveItsOwnNodeDuringTheTouch) {
    Node* box = addBox(scene_, "box", 0, 0, 0, false);
    TouchListener* closer = TouchListener::create();
    closer->onBegan = [](Touch*) { return true; };
    // Removes the node whose listener is being called, so the dispatcher must keep that listener,
    // and its place in the round, until the call is over.
    closer->onEnded = [box](Touch*) { box->removeFromParent(); };
    input().addTouchListener(closer, box);
    // On top of the first box but not swallowing, so the touch gets through to the box below.
    addBox(scene_, "over", 0, 0, 0, false);
    tap(Vec2(10, 10));
    EXPECT_EQ(scene_->childByName("box"), nullptr);
    // Both listeners of the removed box are gone and the one of the upper box remains.
    EXPECT_EQ(input().touchListenerCount(), 1u);
}

TEST_F(TouchDispatchTest, NodesOutsideTheRunningSceneGetNothing) {
    Node* loose = Node::create();
    // The box is in a tree, but that tree does not hang from the running scene.
    addBox(loose, "off", 0, 0, 0);
    EXPECT_FALSE(input().touchBegan(1, Vec2(10, 10)));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, KeyboardListenersHearKeysWhileTheirNodeRuns) {
    std::vector<std::pair<std::string, KeyCode>> keys;
    Node* layer = Node::create();
    scene_->addChild(layer);
    KeyboardListener* l = KeyboardListener::create();
    l->onKeyPressed = [&](KeyCode k) { keys.emplace_back("down", k); };
    l->onKeyReleased = [&](KeyCode k) { keys.emplace_back("up", k); };
    input().addKeyboardListener(l, layer);
    input().keyPressed(KeyCode::Back);
    input().keyReleased(KeyCode::Back);
    layer->retain();
    // Removed without clean-up: the listener is not thrown away, yet it must stay silent while its
    // node is off the scene, so the Menu key adds no third entry.
    layer->removeFromParent(false);
    input().keyReleased(KeyCode::Menu);
    layer->release();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(std::string("down"), KeyCode::Back));
    EXPECT_EQ(keys[1], std::make_pair(std::string("up"), KeyCode::Back));
}

namespace {

// A pop-up backdrop: claims every touch that begins anywhere, and logs its keys.
class Backdrop : public Layer {
public:
    static Backdrop* create(std::vector<std::string>* log) {
        Backdrop* b = createInitialised<Backdrop>();
        // Set before touches and keys are turned on, as the handlers write through it unchecked.
        b->log_ = log;
        b->setTouchEnabled(true);
        b->setKeyboardEnabled(true);
        return b;
    }
    // Makes no hit test, so a touch is claimed wherever it begins.
    bool onTouchBegan(Touch*) override {
        log_->push_back("backdrop.claim");
        return true;
    }
    void onTouchEnded(Touch*) override { log_->push_back("backdrop.ended"); }
    void onKeyReleased(KeyCode) override { log_->push_back("backdrop.key"); }

private:
    // Not owned; the list must outlive the layer.
    std::vector<std::string>* log_ = nullptr;
};

} // namespace

TEST_F(TouchDispatchTest, ATouchEnabledLayerOnTopKeepsEveryTouchFromTheTable) {
    addBox(scene_, "card", 0, 0, 0);
    Backdrop* popup = Backdrop::create(&log);
    scene_->addChild(popup, 1000);
    input().touchBegan(1, Vec2(10, 10));
    input().touchEnded(1, Vec2(10, 10));
    input().keyReleased(KeyCode::Back);
    EXPECT_EQ(log, (Log{"backdrop.claim", "backdrop.ended", "backdrop.key"}));

    log.clear();
    // The layer stays on the scene and on top, but with touches off it no longer stands between
    // the finger and the card.
    popup->setTouchEnabled(false);
    tap(Vec2(10, 10));
    EXPECT_EQ(log, (Log{"card.claim", "card.moved", "card.ended"}));

    // Turned on again so that the removal has a live registration to undo; a leftover one would
    // still take the tap.
    popup->setTouchEnabled(true);
    popup->removeFromParent();
    log.clear();
    tap(Vec2(10, 10));
    EXPECT_EQ(log, (Log{"card.claim", "card.moved", "card.ended"}));
}

TEST_F(TouchDispatchTest, TwoFingersAreTrackedSeparately) {
    addBox(scene_, "left", 0, 0, 0);
    addBox(scene_, "right", 300, 0, 0);
    input().touchBegan(1, Vec2(10, 10));
    // The right box is on top and is asked first, so this finger's claim comes without a pass from
    // the left one.
    input().touchBegan(2, Vec2(310, 10));
    EXPECT_EQ(input().activeTouchCount(), 2u);
    input().touchMoved(2, Vec2(320, 10));
    input().touchEnded(1, Vec2(10, 10));
    input().touchCancelled(2);
    // Each event follows its finger's id: the move of finger 2 reaches the right box alone, and
    // ending finger 1 leaves finger 2 active until its cancellation.
    EXPECT_EQ(log, (Log{"right.pass", "left.claim", "right.claim", "right.moved", "left.ended", "right.cancelled"}));
    EXPECT_EQ(input().activeTouchCount(), 0u);
}

// A handler higher up may change the tree under the touch; the nodes below are checked again
// before each is offered it.
TEST_F(TouchDispatchTest, ABeganHandlerThatHidesOrRemovesALowerNodeKeepsTheTouchFromIt) {
    struct Case {
        const char* name;
        std::function<void(Node* under, Node* holder)> change;
    };
    const Case cases[] = {
        {"hide", [](Node* under, Node*) { under->setVisible(false); }},
        {"disable parent", [](Node*, Node* holder) { holder->setEnabled(false); }},
        {"hide parent", [](Node*, Node* holder) { holder->setVisible(false); }},
        {"remove, keep listeners", [](Node* under, Node*) { under->removeFromParent(false); }},
        {"remove with clean-up", [](Node* under, Node*) { under->removeFromParent(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* holder = Node::create();
        scene_->addChild(holder, 0);
        Node* under = addBox(holder, "under", 0, 0, 0, false);
        // Some cases take the node from its parent; this hold keeps it valid until the end of the
        // pass.
        under->retain();
        Node* over = addBox(scene_, "over", 0, 0, 1, false);
        TouchListener* changer = TouchListener::create();
        // Makes the change while the beginning is still being handed round, and declines, so it
        // gets no later events itself.
        changer->onBegan = [&](Touch*) {
            c.change(under, holder);
            return false;
        };
        director()->input().addTouchListener(changer, over);
        input().touchBegan(1, Vec2(10, 10));
        // The cancellation goes to the claimers, so it also shows that the lower node was not
        // quietly made one.
        input().touchCancelled(1);
        EXPECT_EQ(log, (Log{"over.claim", "over.cancelled"}));
        over->removeFromParent(true);
        holder->removeFromParent(true);
        under->release();
    }
}
