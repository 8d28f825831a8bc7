/*
 * Checks the timing of the engine's actions by running them on scene nodes, stepping the director
 * by fixed amounts of virtual time and reading positions, opacities, angles and action counts in
 * between. A table of cases, each with its own start state, action and probe, is walked by one
 * test. The other tests pin down how actions behave over their life: the step at which they
 * finish, how call-backs fire in a sequence, what stopping, copying and detaching a node do, and
 * who may start an action. Actions advance only inside director steps and only on nodes in the
 * running scene, so each test attaches its node before it counts time.
 */
#include "EngineTest.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/IntervalAction.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/actions/TintTo.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionTimingTest : public EngineTest {
protected:
    // The base class has to run first: it resets the director and makes the scene_ that node_ is
    // added to. From here the scene has exactly one child, which the RemoveSelf test counts on.
    void SetUp() override {
        EngineTest::SetUp();
        node_ = Node::create();
        scene_->addChild(node_);
    }
    Node* node_ = nullptr;
};

// One action and what a probe reads from the node at chosen times.
struct TimingCase {
    std::string name;
    // Puts the node in its start state before the action is run on it.
    std::function<void(Node*)> setup;
    // A factory and not a ready action, so the action is made only when its case runs, after setup
    // and right before it is handed to the node.
    std::function<Action*()> make;
    // Must return as many numbers as each row of expected holds; the test stops if the sizes
    // differ.
    std::function<std::vector<float>(Node*)> probe;
    // Pairs of seconds since the action was run and the values due then. The times must ascend and
    // be multiples of the test's 0.05 s step, since each gap is rounded to whole steps.
    std::vector<std::pair<double, std::vector<float>>> expected;
};

std::vector<float> positionOf(Node* n) { return {n->positionX(), n->positionY()}; }
// Expected opacities and colours are whole numbers rounded to the nearest: a one-second fade in is
// at 63.75 after 0.25 s, which reads 64, and at 127.5 halfway, which reads 128.
std::vector<float> opacityOf(Node* n) { return {static_cast<float>(n->opacity())}; }
std::vector<float> colourOf(Node* n) {
    return {static_cast<float>(n->color().r), static_cast<float>(n->color().g), static_cast<float>(n->color().b)};
}

std::vector<TimingCase> timingCases() {
    // For cases that start from a new node's own values. The scale case, for one, expects 1.25 a
    // quarter of the way to 2, so it counts on a start scale of 1; the fade out counts on an
    // opacity of 255.
    const auto noSetup = [](Node*) {};
    // Worked values: the exponential ease-in follows 2^(10(t-1)), so halfway to 1024 it stands at
    // 1024/32 = 32 and at 0.9 at 1024/2 = 512. In the sequence of two 0.3 s moves, 0.4 s is 0.1 s
    // into the second move, a third of 30, so y is 10; a sequence that dropped the time left over
    // from its first part would fall behind.
    return {
        {"move to", [](Node* n) { n->setPosition(0, 0); }, [] { return MoveTo::create(1.0f, Vec2(100, 50)); },
         positionOf, {{0.25, {25, 12.5f}}, {0.5, {50, 25}}, {1.0, {100, 50}}, {1.5, {100, 50}}}},
        {"move by", [](Node* n) { n->setPosition(5, 5); }, [] { return MoveBy::create(0.5f, Vec2(10, -20)); },
         positionOf, {{0.1, {7, 1}}, {0.25, {10, -5}}, {0.5, {15, -15}}}},
        {"reverse of a move by", [](Node* n) { n->setPosition(5, 5); },
         [] {
             // The reverse is made from the same object that runs first. It takes back (10, -20)
             // over another 0.5 s, so the node passes (10, -5) at 0.75 s and is at its start (5,
             // 5) again at 1.0 s.
             MoveBy* by = MoveBy::create(0.5f, Vec2(10, -20));
             return Sequence::create(by, by->reverse());
         },
         positionOf, {{0.5, {15, -15}}, {0.75, {10, -5}}, {1.0, {5, 5}}}},
        {"rotate to in plane", noSetup, [] { return RotateTo::create(1.0f, 90.0f); },
         [](Node* n) { return std::vector<float>{n->rotation(), n->rotationX(), n->rotationY()}; },
         {{0.5, {45, 0, 0}}, {1.0, {90, 0, 0}}}},
        {"rotate to both angles", [](Node* n) { n->setRotationY(-30); },
         [] { return RotateTo::create(2.0f, 85.0f, 30.0f); },
         [](Node* n) { return std::vector<float>{n->rotation(), n->rotationX(), n->rotationY()}; },
         {{1.0, {0, 42.5f, 0}}, {2.0, {0, 85, 30}}}},
        {"scale to", noSetup, [] { return ScaleTo::create(0.4f, 2.0f, 3.0f); },
         [](Node* n) { return std::vector<float>{n->scaleX(), n->scaleY()}; },
         {{0.1, {1.25f, 1.5f}}, {0.4, {2, 3}}}},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.0f); }, opacityOf,
         {{0.25, {64}}, {0.5, {128}}, {1.0, {255}}}},
        {"fade out", noSetup, [] { return FadeOut::create(0.2f); }, opacityOf, {{0.1, {128}}, {0.2, {0}}}},
        {"tint to", noSetup, [] { return TintTo::create(1.0f, 0, 255, 0); }, colourOf,
         {{0.5, {128, 255, 128}}, {1.0, {0, 255, 0}}}},
        {"exponential ease-in", [](Node* n) { n->setPosition(0, 0); },
         [] { return EaseExponentialIn::create(MoveTo::create(1.0f, Vec2(1024, 0))); }, positionOf,
         {{0.5, {32, 0}}, {0.9, {512, 0}}, {1.0, {1024, 0}}}},
        {"back-out easing overshoots and settles", [](Node* n) { n->setScale(0); },
         [] { return EaseBackOut::create(ScaleTo::create(1.0f, 1.0f)); },
         [](Node* n) { return std::vector<float>{n->scaleX()}; },
         {{0.5f, {1.0877f}}, {0.7f, {1.0802f}}, {1.0, {1}}}},
        {"orbit camera", noSetup, [] { return OrbitCamera::create(1.0f, 1, 0, 90, -90, 0, 0); },
         [](Node* n) { return std::vector<float>{n->orbitView().radius, n->orbitView().zAngle, n->orbitView().xAngle}; },
         {{0.5, {1, 45, 0}}, {1.0, {1, 0, 0}}}},
        {"sequence carries time over", [](Node* n) { n->setPosition(0, 0); },
         [] { return Sequence::create(MoveTo::create(0.3f, Vec2(30, 0)), MoveTo::create(0.3f, Vec2(30, 30))); },
         positionOf, {{0.2, {20, 0}}, {0.4, {30, 10}}, {0.6, {30, 30}}}},
        {"delay then fade", noSetup, [] { return Sequence::create(Delay::create(0.5f), FadeOut::create(0.2f)); },
         opacityOf, {{0.5, {255}}, {0.65, {64}}, {0.7, {0}}}},
        {"spawn runs parts together", [](Node* n) { n->setPosition(0, 0); },
         [] { return Spawn::create(MoveTo::create(0.4f, Vec2(40, 0)), FadeOut::create(0.2f)); },
         [](Node* n) { return std::vector<float>{n->positionX(), static_cast<float>(n->opacity())}; },
         {{0.1, {10, 128}}, {0.2, {20, 0}}, {0.4, {40, 0}}}},
        {"shifts running together add up", [](Node* n) { n->setPosition(0, 0); },
         [] {
             // Two relative moves change the same position at once. At 0.5 s the fall has given y
             // = -50 and the sway x = 10, and at 1.0 s the sway has undone itself. This holds only
             // if each move adds its own share and keeps what the other has added.
             MoveBy* sway = MoveBy::create(0.5f, Vec2(10, 0));
             return Spawn::create(MoveBy::create(1.0f, Vec2(0, -100)), Sequence::create(sway, sway->reverse()));
         },
         positionOf, {{0.25, {5, -25}}, {0.5, {10, -50}}, {1.0, {0, -100}}}},
        {"eased spawn", [](Node* n) { n->setPosition(0, 0); },
         [] {
             // The easing wraps the whole spawn, so it bends the time of both parts alike: at 0.2
             // s of 0.4 s each stands at 1024/32 = 32.
             return EaseExponentialIn::create(
                 Spawn::create(MoveTo::create(0.4f, Vec2(1024, 0)), RotateTo::create(0.4f, 0.0f, 1024.0f)));
         },
         [](Node* n) { return std::vector<float>{n->positionX(), n->rotationY()}; },
         {{0.2, {32, 32}}, {0.4, {1024, 1024}}}},
    };
}

} // namespace

TEST_F(ActionTimingTest, ValuesAtChosenTimesForEveryActionAndEasing) {
    // Small enough to divide the times in the table evenly: 0.25 s is 5 steps, 0.65 s is 13.
    const double dt = 0.05;
    for (const TimingCase& c : timingCases()) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so that no opacity, angle or scale left by one case becomes
        // the start of the next.
        Node* n = Node::create();
        scene_->addChild(n);
        c.setup(n);
        n->runAction(c.make());
        double now = 0.0;
        for (const auto& [time, values] : c.expected) {
            // Rounded, not cut off, because a quotient such as 0.15 / 0.05 can come out just below
            // 3. Adding the steps really made to now, and not the time asked for, keeps rounding
            // from building up over the rows.
            const int count = static_cast<int>(std::lround((time - now) / dt));
            steps(count, dt);
            now += count * dt;
            const std::vector<float> got = c.probe(n);
            ASSERT_EQ(got.size(), values.size());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], values[i], 1e-3) << "at " << time << " s, value " << i;
        }
        n->removeFromParent();
    }
}

TEST_F(ActionTimingTest, AnActionFinishesAtTheFirstStepThatReachesItsDuration) {
    struct Case {
        float duration;
        double dt;
        // The smallest number of steps whose sum reaches the duration: 0.2 s in steps of 0.15 s
        // takes 2, and a duration of zero still takes one. Since 0.2f is slightly more than 0.2,
        // two steps of 0.1 must count as reaching it in spite of the difference.
        int stepsToFinish;
    } cases[] = {{0.2f, 0.1, 2}, {0.2f, 1.0 / 30.0, 6}, {0.2f, 0.15, 2}, {1.0f, 0.1, 10}, {0.0f, 0.1, 1},
                 {0.4f, 1.0 / 60.0, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s in steps of " << c.dt);
        // The case before left the node at 100; without this the move would have no way to go and
        // the check for x below 100 would fail.
        node_->setPosition(0, 0);
        node_->runAction(MoveTo::create(c.duration, Vec2(100, 0)));
        // Stops one step short of the end, where the action must still be running. With a single
        // step to finish, this makes no step and the checks below are skipped.
        steps(c.stepsToFinish - 1, c.dt);
        if (c.stepsToFinish > 1) {
            EXPECT_EQ(node_->runningActionCount(), 1u);
            EXPECT_LT(node_->positionX(), 100.0f);
        }
        steps(1, c.dt);
        EXPECT_EQ(node_->runningActionCount(), 0u);
        // Compared exactly: the last step must set the end value itself, not one that rounding
        // leaves close to it.
        EXPECT_EQ(node_->positionX(), 100.0f);
    }
}

TEST_F(ActionTimingTest, CallBacksFireExactlyOnceAtTheStepThatReachesThem) {
    std::vector<std::string> log;
    node_->runAction(Sequence::create(Delay::create(0.3f), CallBack::create([&] { log.push_back("a"); }),
                                      Delay::create(0.2f), CallBack::create([&] { log.push_back("b"); })));
    // The call-backs are due at 0.3 s and 0.3 + 0.2 = 0.5 s, the third and fifth step. The steps
    // before, between and after them must add nothing to the log.
    steps(2, 0.1);
    EXPECT_TRUE(log.empty());
    steps(1, 0.1);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    steps(1, 0.1);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    steps(1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    steps(5, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ActionTimingTest, OneLongStepRunsEveryPartOfASequenceOnceAndInOrder) {
    std::vector<std::string> log;
    node_->setPosition(0, 0);
    node_->setVisible(true);
    node_->runAction(Sequence::create(CallBack::create([&] { log.push_back("first"); }), Hide::create(),
                                      MoveTo::create(0.1f, Vec2(10, 0)), Delay::create(0.1f),
                                      CallBack::create([&] { log.push_back("second"); }), Show::create(),
                                      MoveTo::create(0.1f, Vec2(10, 10))));
    // The parts last 0.3 s together, so this one step passes them all. Each must still take full
    // effect in turn: the second move starts from the (10, 0) the first one ends at.
    steps(1, 5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(node_->position(), Vec2(10, 10));
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

TEST_F(ActionTimingTest, ACallBackAtTheStartOfASequenceRunsAtTheFirstStep) {
    int calls = 0;
    node_->runAction(Sequence::create(CallBack::create([&] { ++calls; }), Delay::create(1.0f)));
    // Running the sequence must not call back at once; the call belongs to the first step, however
    // short. The 200 steps below add 2 s, well past the delay's end, to show that the call is not
    // repeated.
    EXPECT_EQ(calls, 0);
    steps(1, 0.01);
    EXPECT_EQ(calls, 1);
    steps(200, 0.01);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, ATargetedActionChangesTheOtherNodeAtItsPlaceInTheSequence) {
    Node* other = Node::create();
    scene_->addChild(other);
    node_->setPosition(1, 1);
    node_->runAction(Sequence::create(Delay::create(0.1f),
                                      TargetedAction::create(other, MoveTo::create(0.2f, Vec2(20, 0)))));
    // Uses up the delay exactly, so the move begins here with no time of its own and the other
    // node is still at its start. The next 0.1 s is half of the 0.2 s move, hence 10.
    steps(1, 0.1);
    EXPECT_EQ(other->position(), Vec2(0, 0));
    steps(1, 0.1);
    EXPECT_NEAR(other->positionX(), 10.0f, 1e-4);
    EXPECT_EQ(node_->position(), Vec2(1, 1));
    // The move runs as a part of node_'s sequence, so it counts as an action of node_ and not of
    // the node it changes.
    EXPECT_EQ(other->runningActionCount(), 0u);
    steps(1, 0.1);
    EXPECT_EQ(other->position(), Vec2(20, 0));
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

TEST_F(ActionTimingTest, StopAllCutsActionsShortAndTheirCallBacksNeverFire) {
    int calls = 0;
    node_->setPosition(0, 0);
    node_->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    node_->runAction(Sequence::create(Delay::create(0.8f), CallBack::create([&] { ++calls; })));
    steps(5, 0.1);
    EXPECT_NEAR(node_->positionX(), 50.0f, 1e-4);
    // Comes at 0.5 s, before the call-back due at 0.8 s. The ten steps after it pass both that
    // time and the end of the move, yet the node must stay at 50 and not jump to 100.
    node_->stopAllActions();
    EXPECT_EQ(node_->runningActionCount(), 0u);
    steps(10, 0.1);
    EXPECT_NEAR(node_->positionX(), 50.0f, 1e-4);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTimingTest, StopActionAndTagsAddressOneAction) {
    Action* move = MoveTo::create(1.0f, Vec2(100, 0));
    Action* fade = FadeOut::create(1.0f);
    fade->setTag(7);
    node_->runAction(move);
    node_->runAction(fade);
    EXPECT_EQ(node_->actionByTag(7), fade);
    // Stops the fade by its tag alone; the move has to go on, so that it can be stopped through
    // its pointer next.
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->runningActionCount(), 1u);
    node_->stopAction(move);
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

namespace {

// A custom interval action that records its per-frame updates and its stop hook.
class Recorder : public IntervalAction {
public:
    // The vector and the counter belong to the test and are only pointed to, so they must outlive
    // the action and its clones.
    static Recorder* create(float duration, std::vector<float>* updates, int* stops) {
        return createInitialised<Recorder>(duration, updates, stops);
    }
    bool init(float duration, std::vector<float>* updates, int* stops) {
        updates_ = updates;
        stops_ = stops;
        return initInterval(duration);
    }
    // t is the share of the duration that has passed, 1 at the end: a 0.3 s action in steps of 0.1
    // s records 1/3, 2/3 and 1.
    void update(float t) override {
        updates_->push_back(t);
        target_->setPosition(target_->position() + Vec2(1, 0));
    }
    // Reached both when the action runs out and when it is cut short; the test expects one call in
    // either case. An override has to pass the call on to the base class.
    void stop() override {
        ++*stops_;
        IntervalAction::stop();
    }
    // The copy gets the same pointers, so it records into the same vector and counter as its
    // original.
    Action* clone() const override { return create(duration(), updates_, stops_); }

private:
    std::vector<float>* updates_ = nullptr;
    int* stops_ = nullptr;
};

} // namespace

TEST_F(ActionTimingTest, ACustomActionIsUpdatedOncePerStepAndStoppedOnce) {
    std::vector<float> updates;
    int stops = 0;
    node_->runAction(Recorder::create(0.3f, &updates, &stops));
    // Two steps more than the 0.3 s action needs: there must be three updates and no later ones,
    // the last at exactly 1.
    steps(5, 0.1);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_NEAR(updates[0], 1.0f / 3, 1e-5);
    EXPECT_NEAR(updates[1], 2.0f / 3, 1e-5);
    EXPECT_EQ(updates[2], 1.0f);
    EXPECT_EQ(stops, 1);

    updates.clear();
    stops = 0;
    // Now the recorder is a part of a sequence and is cut off after 0.2 s of its 1.0 s. Stopping
    // the node's actions must reach the part that is running, and stop it once.
    node_->runAction(Sequence::create(Recorder::create(1.0f, &updates, &stops), CallBack::create([] {})));
    steps(2, 0.1);
    node_->stopAllActions();
    EXPECT_EQ(updates.size(), 2u);
    EXPECT_EQ(stops, 1);
}

TEST_F(ActionTimingTest, ACopyRunsTheSameChangeIndependently) {
    Node* other = Node::create();
    scene_->addChild(other);
    int calls = 0;
    Action* original = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), CallBack::create([&] { ++calls; }));
    node_->runAction(original);
    steps(1, 0.1);
    // Copied when the original is halfway. The copy must start from its beginning: one step later
    // the original has moved its full 10 and the copy 5.
    other->runAction(original->clone());
    steps(1, 0.1);
    EXPECT_NEAR(node_->positionX(), 10.0f, 1e-4);
    EXPECT_NEAR(other->positionX(), 5.0f, 1e-4);
    EXPECT_EQ(calls, 1);
    steps(1, 0.1);
    EXPECT_NEAR(other->positionX(), 10.0f, 1e-4);
    // The copied call-back holds the same reference to calls, so the copy's end brings the count
    // to 2.
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTimingTest, ActionsWaitWhileTheirNodeIsNotRunning) {
    Node* loose = Node::create();
    // No parent holds the node yet, so the test keeps it alive itself until the scene takes it.
    loose->retain();
    loose->runAction(MoveTo::create(0.2f, Vec2(20, 0)));
    // At 0.3 s this would be longer than the whole move, but outside the scene no time may pass
    // for the action.
    steps(3, 0.1);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    scene_->addChild(loose);
    loose->release();
    steps(1, 0.1);
    EXPECT_NEAR(loose->positionX(), 10.0f, 1e-4);
    loose->retain();
    // With false the node keeps its actions while detached. The retain above keeps the node itself
    // once its parent lets go. Back in the scene, the move picks up at 10 and needs only its
    // remaining 0.1 s.
    loose->removeFromParent(false);
    steps(3, 0.1);
    EXPECT_NEAR(loose->positionX(), 10.0f, 1e-4);
    scene_->addChild(loose);
    loose->release();
    steps(1, 0.1);
    EXPECT_EQ(loose->position(), Vec2(20, 0));
}

TEST_F(ActionTimingTest, AnActionRunFromACallBackStartsAtTheNextStep) {
    node_->setPosition(0, 0);
    node_->runAction(Sequence::create(Delay::create(0.1f), CallBack::create([this] {
        node_->runAction(MoveBy::create(0.2f, Vec2(20, 0)));
    })));
    steps(1, 0.1);
    // The new move must get none of the step in which the call-back ran. The one action counted
    // next is that move, as the sequence has ended.
    EXPECT_EQ(node_->position(), Vec2(0, 0));
    EXPECT_EQ(node_->runningActionCount(), 1u);
    steps(1, 0.1);
    EXPECT_NEAR(node_->positionX(), 10.0f, 1e-4);
}

// Whoever starts an action during a frame, the frame shows its start values and the action
// advances from the next step: the first step after the start adds no time to it.
TEST_F(ActionTimingTest, AnActionStartsAdvancingAtTheStepAfterTheFrameItWasRunInWhoeverRunsIt) {
    struct Caller {
        const char* name;
        // Arranges for start to be called during the first of the steps below.
        std::function<void(Node* node, std::function<void()> start)> arrange;
    };
    // Each entry starts the same move by a different road, and all must give the same four
    // positions.
    const Caller callers[] = {
        {"main-thread queue",
         [](Node*, std::function<void()> start) { director()->scheduler().runOnMainThread(start); }},
        {"scheduled function",
         [](Node* node, std::function<void()> start) {
             node->scheduleOnce([start](float) { start(); }, 0.0f, "start");
         }},
        {"touch handler",
         [](Node* node, std::function<void()> start) {
             TouchListener* l = TouchListener::create();
             l->onBegan = [start](Touch*) {
                 start();
                 return true;
             };
             director()->input().addTouchListener(l, node);
             // The touch arrives before the step, as the wall-clock loop handles events first.
             director()->input().touchBegan(1, Vec2(0, 0));
             director()->input().touchEnded(1, Vec2(0, 0));
         }},
        {"action call-back",
         [](Node* node, std::function<void()> start) { node->runAction(CallBack::create(start)); }},
    };
    for (const Caller& c : callers) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size(10, 10));
        scene_->addChild(node);
        c.arrange(node, [node] { node->runAction(MoveTo::create(0.2f, Vec2(20, 0))); });
        std::vector<float> xs;
        // The first step shows the start, the next two carry the 0.2 s move through 10 to 20, and
        // the fourth shows that it stays there. If the starting step counted as time, the list
        // would begin with 10.
        for (int i = 0; i < 4; ++i) {
            director()->step(0.1);
            xs.push_back(node->positionX());
        }
        EXPECT_EQ(xs, (std::vector<float>{0.0f, 10.0f, 20.0f, 20.0f}));
        node->removeFromParent(true);
    }
}

TEST_F(ActionTimingTest, OrbitViewProjectsTheNodeHorizontally) {
    node_->setContentSize(Size(100, 60));
    // Turning about the centre keeps the middle of the box at x = 200 while its width shrinks.
    node_->setAnchorPoint(Vec2(0.5f, 0.5f));
    node_->setPosition(200, 300);
    node_->runAction(OrbitCamera::create(1.0f, 1, 0, 0, -90, 0, 0));
    // Halfway to -90 degrees is -45, so the width is 100 x cos 45°, about 70.7, and the height
    // stays 60. At the full quarter turn the node is edge-on with no width, and even a touch at
    // its centre must miss.
    steps(1, 0.5);
    Rect box = node_->boundingBox();
    EXPECT_NEAR(box.size.width, 100 * std::cos(M_PI / 4), 1e-3);
    EXPECT_NEAR(box.size.height, 60, 1e-3);
    EXPECT_NEAR(box.midX(), 200, 1e-3);
    steps(1, 0.5);
    box = node_->boundingBox();
    EXPECT_NEAR(box.size.width, 0, 1e-3);
    EXPECT_FALSE(node_->hitTest(Vec2(200, 300)));
}

TEST_F(ActionTimingTest, AnActionRunsInOnePlaceAtATime) {
    Node* other = Node::create();
    scene_->addChild(other);
    Action* move = MoveTo::create(0.2f, Vec2(10, 0));
    // The test runs the action again after it has finished on node_, so it needs a hold of its own
    // until the release at the end.
    move->retain();
    EXPECT_EQ(node_->runAction(move), move);
    // Refused with null while the action is running on node_, and the other node must not move.
    EXPECT_EQ(other->runAction(move), nullptr);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    steps(2, 0.1);
    EXPECT_EQ(other->position(), Vec2(0, 0));
    // Once finished it may run again.
    EXPECT_EQ(other->runAction(move), move);
    move->release();
}

TEST_F(ActionTimingTest, RemoveSelfEndsAOneShotEffect) {
    Node* burst = Node::create();
    scene_->addChild(burst);
    burst->runAction(Sequence::create(Delay::create(0.2f), RemoveSelf::create()));
    steps(1, 0.1);
    // The fixture's node_ and the burst. After the removal only the count is checked, as the burst
    // may no longer exist.
    EXPECT_EQ(scene_->children().size(), 2u);
    steps(1, 0.1);
    EXPECT_EQ(scene_->children().size(), 1u);
}

TEST_F(ActionTimingTest, ACardTurnHandsOverFromOneSideToTheOtherHalfway) {
    // The turn of a card view: after a delay the shown side swings edge-on and hides, then the
    // other side shows and swings back face-on.
    Node* back = Node::create();
    Node* face = Node::create();
    node_->addChild(back);
    node_->addChild(face);
    face->setVisible(false);
    const float h = 0.2f;
    // One sequence on the back drives both sides, the face through a targeted action, so the
    // hand-over cannot drift apart. It must run on after the back has hidden itself. The whole
    // turn takes 0.1 + 0.2 + 0.2 = 0.5 s.
    back->runAction(Sequence::create(
        Delay::create(0.1f), Show::create(), OrbitCamera::create(h, 1, 0, 0, -90, 0, 0), Hide::create(),
        TargetedAction::create(face, Sequence::create(Show::create(), OrbitCamera::create(h, 1, 0, 90, -90, 0, 0)))));
    struct Check {
        int stepsOf50ms;
        bool backVisible, faceVisible;
        float backZ, faceZ;
    } checks[] = {
        {2, true, false, 0, 0},      // 0.1 s: the delay is over, nothing has turned yet
        {4, true, false, -45, 0},    // 0.2 s: the back is halfway to edge-on
        {6, false, true, -90, 90},   // 0.3 s: the back is edge-on and hidden, the face shows edge-on
        {8, false, true, -90, 45},   // 0.4 s: the face is halfway back
        {10, false, true, -90, 0},   // 0.5 s: the face is face-on
    };
    // Checkpoints are cumulative counts of 0.05-second steps.
    int done = 0;
    for (const Check& c : checks) {
        steps(c.stepsOf50ms - done, 0.05);
        done = c.stepsOf50ms;
        SCOPED_TRACE(testing::Message() << "after " << done * 0.05 << " s");
        EXPECT_EQ(back->isVisible(), c.backVisible);
        EXPECT_EQ(face->isVisible(), c.faceVisible);
        EXPECT_NEAR(back->orbitView().zAngle, c.backZ, 1e-3);
        EXPECT_NEAR(face->orbitView().zAngle, c.faceZ, 1e-3);
    }
    EXPECT_EQ(back->runningActionCount(), 0u);
}

TEST_F(ActionTimingTest, HowTimeIsSplitIntoStepsDoesNotChangeWhenThingsHappen) {
    // QUILLMERE_TEST_SEED repeats a failed run.
    const char* fixed = std::getenv("QUILLMERE_TEST_SEED");
    // Text that is not a number gives seed 0. Without the variable each run draws a new seed, and
    // the trace below prints it with a failure.
    const unsigned seed = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Steps this uneven may end anywhere between the call-backs, and one step can cross the call
    // at 0.3 s and the end of the fade at 0.4 s together.
    std::uniform_int_distribution<int> milliseconds(1, 200);
    for (int round = 0; round < 50; ++round) {
        Node* n = Node::create();
        scene_->addChild(n);
        std::vector<std::pair<double, double>> firedAt;  // start and end of the step that fired
        double before = 0.0, now = 0.0;
        // Call-backs at 0.3, 0.5 (twice in a row) and 1.2 seconds; moves between them.
        n->runAction(Sequence::create(
            MoveTo::create(0.3f, Vec2(30, 0)), CallBack::create([&] { firedAt.emplace_back(before, now); }),
            Spawn::create(MoveBy::create(0.2f, Vec2(0, 20)), FadeOut::create(0.1f)),
            CallBack::create([&] { firedAt.emplace_back(before, now); }), CallBack::create([&] { firedAt.emplace_back(before, now); }),
            EaseExponentialIn::create(MoveTo::create(0.7f, Vec2(100, 100))),
            CallBack::create([&] { firedAt.emplace_back(before, now); })));
        // The sequence ends at 1.2 s; the time beyond that would show up a call-back firing again.
        while (now < 1.5) {
            const double dt = milliseconds(random) / 1000.0;
            // Both bounds must be set before the step, since the call-backs read them by reference
            // while it runs.
            before = now;
            now += dt;
            director()->step(dt);
        }
        // Stops the test here on a wrong count, because the loop below reads four entries.
        ASSERT_EQ(firedAt.size(), 4u) << "round " << round;
        // Each call-back ran at the first step whose end reached its time.
        const double times[] = {0.3, 0.5, 0.5, 1.2};
        // A call is in time if its step began before the due time and ended at or after it. For
        // 0.3 s a step from 0.25 to 0.41 passes, while one from 0.41 on is too late. The 1e-6
        // allows for rounding in the summed steps.
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(firedAt[i].second + 1e-6, times[i]) << "round " << round << ", call " << i;
            EXPECT_LT(firedAt[i].first, times[i] + 1e-6) << "round " << round << ", call " << i;
        }
        EXPECT_EQ(n->position(), Vec2(100, 100));
        EXPECT_EQ(n->opacity(), 0);
        n->removeFromParent();
    }
}
