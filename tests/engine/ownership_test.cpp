#include "EngineTest.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/IntervalAction.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchListener.h"

using namespace engine;

namespace {

// A node and an action that count how many of them are alive.
class CountedNode : public Node {
public:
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
    bool init(float d) { return initInterval(d); }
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
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->release();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(OwnershipTest, ParentsRetainChildrenUntilRemoved) {
    CountedNode* parent = CountedNode::create();
    scene_->addChild(parent);
    parent->addChild(CountedNode::create());
    parent->addChild(CountedNode::create());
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
    EXPECT_EQ(CountedAction::alive, 3);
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
    n->removeFromParent(false);
    EXPECT_EQ(n->runningActionCount(), 1u);
    scene_->addChild(n);
    n->release();
    director()->step(0.1);
    EXPECT_NEAR(n->positionX(), 20.0f, 1e-4);
}

TEST_F(OwnershipTest, ANodeFreedWithRunningActionsTakesThemAlong) {
    CountedNode* n = CountedNode::create();
    n->runAction(CountedAction::create(3.0f));
    n->schedule([](float) {}, 0.0f, "tick");
    TouchListener* listener = TouchListener::create();
    director()->input().addTouchListener(listener, n);
    drain();
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(CountedAction::alive, 0);
    EXPECT_EQ(director()->input().touchListenerCount(), 0u);
    director()->step(0.1);
}

TEST_F(OwnershipTest, ACallBackMayRemoveItsOwnNodeInTheMiddleOfASequence) {
    CountedNode* n = CountedNode::create();
    scene_->addChild(n);
    int after = 0;
    n->runAction(Sequence::create(Delay::create(0.1f), CallBack::create([n] { n->removeFromParent(); }),
                                  CountedAction::create(0.0f), CallBack::create([&] { ++after; })));
    n->runAction(CountedAction::create(1.0f));
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(CountedAction::alive, 0);
    EXPECT_EQ(after, 0);
    director()->step(0.1);
}

TEST_F(OwnershipTest, ATargetedActionKeepsItsOtherNodeAliveUntilItIsDone) {
    CountedNode* holder = CountedNode::create();
    scene_->addChild(holder);
    CountedNode* other = CountedNode::create();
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
    director()->step(0.1);
    EXPECT_EQ(director()->runningScene(), first);
    EXPECT_EQ(CountedNode::alive, 1);
    director()->replaceScene(Scene::create());
    director()->step(0.1);
    EXPECT_EQ(CountedNode::alive, 0);
}
