/*
 * Checks what keeps nodes and actions alive and when they are destroyed. New objects start in the
 * autorelease pool; parents, running actions and explicit retain calls add references, and
 * removal, release or a drain gives them up. Two counted classes track their living instances in
 * static counters, which the tests read at chosen moments. A director step runs the actions and
 * also drains the pool, so tests often step once before they expect a removal to free something.
 */
#include "EngineTest.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/IntervalAction.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchListener.h"

#include <functional>

using namespace engine;

namespace {

// A node and an action that count how many of them are alive.
class CountedNode : public Node {
public:
    // Shared by all tests in the process, so the fixture sets it to zero before each one.
    static int alive;
    static CountedNode* create() { return createInitialised<CountedNode>(); }
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
};
int CountedNode::alive = 0;

class CountedAction : public IntervalAction {
public:
    static int alive;
    static CountedAction* create(float d) { return createInitialised<CountedAction>(d); }
    CountedAction() { ++alive; }
    ~CountedAction() override { --alive; }
    // The constructor takes no arguments, so the duration given to create arrives here through
    // createInitialised.
    bool init(float d) { return initInterval(d); }
    // Does nothing, since only the action's lifetime matters to these tests.
    void update(float) override {}
    Action* clone() const override { return create(duration()); }
};
int CountedAction::alive = 0;

class OwnershipTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CountedNode::alive = 0;
        CountedAction::alive = 0;
    }
    void TearDown() override {
        // The base class has to tear down first: a test may end with nodes still in the scene, and
        // counting them earlier would report leaks that are none.
        EngineTest::TearDown();
        EXPECT_EQ(CountedNode::alive, 0) << "nodes leaked";
        EXPECT_EQ(CountedAction::alive, 0) << "actions leaked";
    }
    static void drain() { AutoreleasePool::instance().drain(); }
};

} // namespace

TEST_F(OwnershipTest, ThePoolFreesWhatNobodyRetained) {
    CountedNode* loose = CountedNode::create();
    CountedNode* kept = CountedNode::create();
    kept->retain();
    EXPECT_TRUE(AutoreleasePool::instance().contains(loose));
    EXPECT_EQ(CountedNode::alive, 2);
    drain();
    EXPECT_EQ(CountedNode::alive, 1);
    // The drain took away the pool's reference, so only the one from retain is left, and the
    // release below destroys the node at once.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(OwnershipTest, ParentsRetainChildrenUntilRemoved) {
    CountedNode* parent = CountedNode::create();
    scene_->addChild(parent);
    parent->addChild(CountedNode::create());
    parent->addChild(CountedNode::create());
    // This step empties the pool and leaves the parents as the only owners. Without it the
    // removals below would not lower the count yet.
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 3);
    parent->removeAllChildren();
    EXPECT_EQ(CountedNode::alive, 1);
    parent->removeFromParent();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(OwnershipTest, RemovalWithCleanupFreesTheActionsOfTheWholeSubtree) {
    CountedNode* parent = CountedNode::create();
    CountedNode* child = CountedNode::create();
    parent->addChild(child);
    scene_->addChild(parent);
    parent->runAction(CountedAction::create(5.0f));
    child->runAction(Sequence::create(CountedAction::create(1.0f), CountedAction::create(1.0f)));
    child->scheduleOnce([](float) { FAIL() << "schedule survived clean-up"; }, 0.5f, "late");
    director()->step(0.1);
    // One action on the parent and two inside the child's sequence; the sequence itself is not a
    // counted type.
    EXPECT_EQ(CountedAction::alive, 3);
    // Keeps the parent, and the child through it, alive for the questions asked after the removal.
    parent->retain();
    parent->removeFromParent(true);
    EXPECT_EQ(CountedAction::alive, 0);
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_FALSE(child->isScheduled("late"));
    parent->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(OwnershipTest, RemovalWithoutCleanupKeepsActionsForLater) {
    CountedNode* n = CountedNode::create();
    scene_->addChild(n);
    n->runAction(MoveBy::create(0.2f, Vec2(20, 0)));
    director()->step(0.1);
    n->retain();
    // Passing false keeps the action attached to the node. The first step covered half of the 0.2
    // seconds, and the step after the node is added again covers the rest, ending at x 20.
    n->removeFromParent(false);
    EXPECT_EQ(n->runningActionCount(), 1u);
    scene_->addChild(n);
    // Given back only after the scene has taken its own reference; earlier it would have freed the
    // node.
    n->release();
    director()->step(0.1);
    EXPECT_NEAR(n->positionX(), 20.0f, 1e-4);
}

TEST_F(OwnershipTest, ANodeFreedWithRunningActionsTakesThemAlong) {
    CountedNode* n = CountedNode::create();
    // The node never joins a scene, so draining the pool drops its last reference. An action, a
    // schedule and a touch listener all refer to it and must go with it.
    n->runAction(CountedAction::create(3.0f));
    n->schedule([](float) {}, 0.0f, "tick");
    TouchListener* listener = TouchListener::create();
    director()->input().addTouchListener(listener, n);
    drain();
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(CountedAction::alive, 0);
    EXPECT_EQ(director()->input().touchListenerCount(), 0u);
    // A further step would reach the freed node if any of the three had stayed registered.
    director()->step(0.1);
}

TEST_F(OwnershipTest, ACallBackMayRemoveItsOwnNodeInTheMiddleOfASequence) {
    CountedNode* n = CountedNode::create();
    scene_->addChild(n);
    int after = 0;
    // The step ends the delay and runs the call-back at once. Removing the node there cleans up
    // its actions while the sequence is still being updated, so neither the zero-length action nor
    // the last call-back may follow.
    n->runAction(Sequence::create(Delay::create(0.1f), CallBack::create([n] { n->removeFromParent(); }),
                                  CountedAction::create(0.0f), CallBack::create([&] { ++after; })));
    n->runAction(CountedAction::create(1.0f));
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(CountedAction::alive, 0);
    EXPECT_EQ(after, 0);
    director()->step(0.1);
}

// A call-back that frees its own node, without the clean-up that would stop the actions, must
// leave the rest of its composite action untouched: nothing after it may reach the freed node.
TEST_F(OwnershipTest, ACallBackThatFreesItsNodeEndsTheActionAroundIt) {
    using Wrap = std::function<Action*(Action* freeNode, Action* after)>;
    // Each wrap puts the freeing call-back and the actions after it into a different composite, as
    // each kind has its own loop that must stop.
    struct Case {
        const char* name;
        Wrap wrap;
    };
    const Case cases[] = {
        {"sequence", [](Action* f, Action* a) { return Sequence::create(f, a); }},
        {"spawn", [](Action* f, Action* a) { return Spawn::create(f, a); }},
        {"eased sequence",
         [](Action* f, Action* a) { return EaseExponentialIn::create(Sequence::create(f, a)); }},
        {"sequence in a sequence",
         [](Action* f, Action* a) {
             // The zero delay finishes at once, so the call-back runs in the first step. The outer
             // sequence must stop as well, or its MoveBy would start on the freed node.
             return Sequence::create(Sequence::create(Delay::create(0.0f), f, a),
                                     MoveBy::create(0.2f, Vec2(1, 1)));
         }},
        {"spawn in a sequence",
         [](Action* f, Action* a) {
             return Sequence::create(Spawn::create(f, a), MoveTo::create(0.2f, Vec2(1, 1)));
         }},
    };
    struct Freeing {
        const char* name;
        bool held; // kept alive by a reference of the test rather than by a parent
        std::function<void(Node*)> free;
    };
    const Freeing freeings[] = {
        {"removed from its parent", false, [](Node* n) { n->removeFromParent(false); }},
        {"last reference released", true, [](Node* n) { n->release(); }},
    };
    for (const Case& c : cases) {
        for (const Freeing& f : freeings) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << f.name);
            CountedNode* n = CountedNode::create();
            if (f.held)
                n->retain();
            else
                scene_->addChild(n);
            // Empties the pool so that the parent or the test's reference is the only one left.
            // Dropping it then destroys the node inside the call-back and not some time later.
            drain();
            int after = 0;
            Action* freeNode = CallBack::create([n, &f] { f.free(n); });
            Action* rest =
                Sequence::create(CallBack::create([&] { ++after; }), MoveTo::create(0.2f, Vec2(9, 9)));
            Action* action = c.wrap(freeNode, rest);
            // Lets the action outlive its node, so that its target can be read and it can be run
            // again.
            action->retain();
            n->runAction(action);
            // This node is in no running scene, so its actions start out paused and have to be
            // resumed by hand.
            if (f.held)
                director()->actions().resumeTarget(n);
            director()->step(0.1);
            EXPECT_EQ(CountedNode::alive, 0);
            EXPECT_EQ(after, 0);
            EXPECT_EQ(action->target(), nullptr);
            director()->step(0.1);

            // The action let go of the freed node, so it may run again elsewhere.
            Node* other = Node::create();
            scene_->addChild(other);
            EXPECT_TRUE(other->runAction(action));
            // Removed with clean-up before any further step: the call-back still holds the pointer
            // to the freed n and must not run a second time.
            other->removeFromParent(true);
            action->release();
        }
    }
}

TEST_F(OwnershipTest, AnActionKeptAfterItsNodeWasFreedCanRunAgain) {
    Action* move = MoveTo::create(1.0f, Vec2(10, 0));
    move->retain();
    CountedNode* n = CountedNode::create();
    scene_->addChild(n);
    n->runAction(move);
    director()->step(0.5);
    // No clean-up is asked for, yet the scene held the last reference, so the node is freed and
    // the action must lose its target.
    n->removeFromParent(false);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(move->target(), nullptr);

    Node* other = Node::create();
    scene_->addChild(other);
    ASSERT_TRUE(other->runAction(move));
    // The new run gets its full second: two steps of 0.5 bring the node to x 10, whatever the
    // first run had covered.
    director()->step(0.5);
    director()->step(0.5);
    EXPECT_FLOAT_EQ(other->positionX(), 10.0f);
    move->release();
}

TEST_F(OwnershipTest, ATargetedActionKeepsItsOtherNodeAliveUntilItIsDone) {
    CountedNode* holder = CountedNode::create();
    scene_->addChild(holder);
    CountedNode* other = CountedNode::create();
    // The other node has no parent. Once the first step has emptied the pool, the action alone
    // keeps it alive; after 0.2 seconds the action ends and releases it, leaving only the holder.
    holder->runAction(TargetedAction::create(other, MoveTo::create(0.2f, Vec2(5, 5))));
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 2);
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 1);
}

TEST_F(OwnershipTest, ReplacingTheSceneFreesTheOldTree) {
    Scene* first = Scene::create();
    first->addChild(CountedNode::create());
    director()->replaceScene(first);
    // The swap is checked after a step, which also empties the pool and leaves the scene as the
    // child's only owner. That is why replacing the scene again brings the count to zero.
    director()->step(0.1);
    EXPECT_EQ(director()->runningScene(), first);
    EXPECT_EQ(CountedNode::alive, 1);
    director()->replaceScene(Scene::create());
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 0);
}
