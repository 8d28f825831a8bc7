/*
 * Steps the director by chosen amounts of time and checks which scheduled functions are called,
 * when, and with what delta. Work reaches the scheduler as per-frame updates, as named functions
 * of a node with an interval or a delay, or as tasks queued from any thread. A node's functions
 * run while it is on the scene and are held while it is off. Queued tasks run at the next step,
 * and what they schedule or queue in turn waits for the step after that.
 */
#include "EngineTest.h"

#include <cmath>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node_ = Node::create();
        // On the scene from the start, because a node off the scene has its functions held.
        scene_->addChild(node_);
    }
    Node* node_ = nullptr;
};

// A node that counts its per-frame updates.
class Ticker : public Node {
public:
    static Ticker* create() { return createInitialised<Ticker>(); }
    void update(float dt) override {
        ++calls;
        total += dt;
    }
    int calls = 0;
    double total = 0.0;
};

} // namespace

TEST_F(SchedulerTest, PerFrameUpdatesGetEveryDeltaFromTheNextStepOn) {
    Ticker* t = Ticker::create();
    scene_->addChild(t);
    t->scheduleUpdate();
    steps(3, 0.02);
    EXPECT_EQ(t->calls, 3);
    EXPECT_NEAR(t->total, 0.06, 1e-6);
    t->unscheduleUpdate();
    steps(3, 0.02);
    EXPECT_EQ(t->calls, 3);
}

TEST_F(SchedulerTest, RepeatedFunctionsFireEveryIntervalAndCarryTheRemainder) {
    // The interval is 0.5 s. With steps of 0.3 the second reaches 0.6, fires and carries 0.1; the
    // fourth reaches 0.7 and carries 0.2; the fifth lands on 0.5; the seventh reaches 0.6 again.
    // Fifteen steps of 1/30 add up to 0.5 only within rounding, yet the fifteenth must fire.
    struct Case {
        double dt;
        int count;
        std::vector<int> firingSteps;
    } cases[] = {
        {0.1, 12, {5, 10}},
        {1.0 / 30.0, 31, {15, 30}},
        {0.3, 7, {2, 4, 5, 7}},
        {2.0, 3, {1, 2, 3}},  // a long step fires once, not four times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps of " << c.dt);
        std::vector<int> fired;
        int stepNumber = 0;
        node_->schedule([&](float) { fired.push_back(stepNumber); }, 0.5f, "refresh");
        for (stepNumber = 1; stepNumber <= c.count; ++stepNumber)
            director()->step(c.dt);
        EXPECT_EQ(fired, c.firingSteps);
        // The function refers to locals of this pass, so it must be gone before they are.
        node_->unschedule("refresh");
    }
}

TEST_F(SchedulerTest, TheArgumentIsTheTimeSinceThePreviousCall) {
    std::vector<float> args;
    node_->schedule([&](float dt) { args.push_back(dt); }, 0.5f, "refresh");
    steps(10, 0.1);
    // Ten steps of 0.1 s make two intervals, and each call is told 0.5 s and not the 0.1 s of the
    // step that set it off.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_NEAR(args[0], 0.5f, 1e-5);
    EXPECT_NEAR(args[1], 0.5f, 1e-5);
}

TEST_F(SchedulerTest, OnceFiresOnceAfterItsDelay) {
    int calls = 0;
    node_->scheduleOnce([&](float) { ++calls; }, 0.25f, "later");
    // 0.2 s is short of the 0.25 s delay; the third step passes it at 0.3 s.
    steps(2, 0.1);
    EXPECT_EQ(calls, 0);
    steps(1, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node_->isScheduled("later"));
    steps(5, 0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, FunctionsWaitWhileTheirNodeIsOffTheScene) {
    int calls = 0;
    Node* loose = Node::create();
    // The test's own hold keeps the node alive while no parent has it, before it is added and
    // after it is removed.
    loose->retain();
    // An interval of zero means a call at each step.
    loose->schedule([&](float) { ++calls; }, 0.0f, "tick");
    steps(2, 0.1);
    EXPECT_EQ(calls, 0);
    scene_->addChild(loose);
    steps(2, 0.1);
    EXPECT_EQ(calls, 2);
    loose->removeFromParent(false);
    steps(2, 0.1);
    EXPECT_EQ(calls, 2);
    loose->release();
}

TEST_F(SchedulerTest, AFunctionMayUnscheduleItselfAndScheduleAnother) {
    int first = 0, second = 0;
    // The function goes on using its captures after unscheduling itself, so the scheduler must
    // keep it until it returns. What it schedules must not run within the same step.
    node_->schedule([&](float) {
        ++first;
        node_->unschedule("first");
        node_->schedule([&](float) { ++second; }, 0.0f, "second");
    }, 0.0f, "first");
    steps(1, 0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    steps(2, 0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerTest, TheMainThreadQueueRunsEverythingOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // One list for each worker, filled without a lock because the tasks are meant to run on the
    // main thread alone; offMain counts those that do not.
    std::vector<std::vector<int>> seen(kThreads);
    int offMain = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        // The worker number is captured by value, as the loop changes it while the threads run.
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i)
                director()->scheduler().runOnMainThread([&, w, i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++offMain;
                    seen[w].push_back(i);
                });
        });
    }
    // Frame steps go on while the workers queue; nothing may be lost or run twice.
    for (int i = 0; i < 50; ++i)
        director()->step(0.01);
    // Once all workers have ended nothing more can be queued, so a single further step must run
    // whatever is left of the 2000 tasks.
    for (auto& t : workers)
        t.join();
    director()->step(0.01);
    EXPECT_EQ(offMain, 0);
    for (int w = 0; w < kThreads; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<size_t>(kEach)) << "worker " << w;
        // Order is checked within one worker's tasks; between workers none is promised.
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[w][i], i) << "worker " << w;
    }
}

TEST_F(SchedulerTest, QueuedFunctionsRunAtTheNextStepAndWhatTheyQueueAtTheOneAfter) {
    std::vector<int> log;
    std::thread([&] {
        director()->scheduler().runOnMainThread([&] {
            log.push_back(1);
            director()->scheduler().runOnMainThread([&] { log.push_back(2); });
        });
    }).join();
    EXPECT_TRUE(log.empty());
    // A step of no time still empties the queue.
    director()->step(0.0);
    EXPECT_EQ(log, std::vector<int>{1});
    director()->step(0.0);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, AFunctionScheduledFromTheQueueRunsFromTheNextStep) {
    std::vector<float> calls;
    director()->scheduler().runOnMainThread([&] {
        node_->schedule([&](float dt) { calls.push_back(dt); }, 0.0f, "from-queue");
    });
    director()->step(0.1);
    EXPECT_TRUE(calls.empty());
    // The delta is 0.2 and not 0.3: the step that did the scheduling does not count towards the
    // first call.
    director()->step(0.2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0], 0.2f);
}

TEST_F(SchedulerTest, TheNextDueTimeIsTheSoonestFunctionThatIsNotHeld) {
    Scheduler& s = director()->scheduler();
    EXPECT_TRUE(std::isinf(s.secondsUntilDue())) << "nothing scheduled";
    node_->schedule([](float) {}, 0.5f, "refresh");
    node_->scheduleOnce([](float) {}, 2.0f, "later");
    // After 0.2 s the refresh has 0.3 s to go and the later call 1.8 s, so the refresh decides.
    steps(1, 0.2);
    EXPECT_NEAR(s.secondsUntilDue(), 0.3, 1e-5);
    steps(2, 0.2);
    // The refresh fired at 0.6 s with 0.1 s carried over.
    EXPECT_NEAR(s.secondsUntilDue(), 0.4, 1e-5);

    // A node off the scene holds its functions; they are not waited for.
    node_->retain();
    scene_->removeChild(node_, false);
    EXPECT_TRUE(std::isinf(s.secondsUntilDue()));
    scene_->addChild(node_);
    node_->release();
    EXPECT_NEAR(s.secondsUntilDue(), 0.4, 1e-5);

    // Work every step, or a queued task, is due at once.
    Node* ticking = Node::create();
    scene_->addChild(ticking);
    ticking->scheduleUpdate();
    EXPECT_EQ(s.secondsUntilDue(), 0.0);
    ticking->unscheduleUpdate();
    s.runOnMainThread([] {});
    EXPECT_EQ(s.secondsUntilDue(), 0.0);
    // Runs the queued task without moving time, so the refresh still has its 0.4 s to go.
    steps(1, 0.0);
    EXPECT_NEAR(s.secondsUntilDue(), 0.4, 1e-5);
}

TEST_F(SchedulerTest, PostingATaskCallsTheQueueListenerOnThePostingThread) {
    // A scheduler apart from the director's, so that the task posted below is the one thing that
    // can call the listener.
    Scheduler s;
    std::vector<std::thread::id> callers;
    s.setQueueListener([&] { callers.push_back(std::this_thread::get_id()); });
    std::thread poster([&] { s.runOnMainThread([] {}); });
    // Read before the join, because a joined thread no longer has an id.
    const std::thread::id posterId = poster.get_id();
    poster.join();
    ASSERT_EQ(callers.size(), 1u);
    EXPECT_EQ(callers[0], posterId);
}
