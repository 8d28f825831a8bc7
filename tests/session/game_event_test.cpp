#include "session/GameEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One entry per call a listener receives: which listener, which event.
using CallLog = std::vector<std::pair<int, SEvent>>;

// A listener that writes each call into a shared log and may run an extra reaction.
struct Recorder : GameEventListener {
    int id = 0;
    CallLog* log = nullptr;
    std::function<void(SEvent)> reaction;

    void onEventReceived(SEvent event) override {
        log->emplace_back(id, event);
        if (reaction)
            reaction(event);
    }
};

// The bus is process-wide: every test starts from empty sets and leaves them empty. The
// recorders sit in one array, so their addresses rise with their index.
class GameEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameEvent::destroy();
        for (int i = 0; i < static_cast<int>(listeners.size()); ++i) {
            listeners[i].id = i;
            listeners[i].log = &log;
        }
    }
    void TearDown() override { GameEvent::destroy(); }

    std::array<Recorder, 4> listeners;
    CallLog log;
};

const std::vector<SEvent> kAllNamedEvents = {
    GameStarted, MoveMade, GameWon, GameAbandoned, GamePaused, GameResumed, CardBgSet,
    GameBgSet, LeftHandSet, DrawThreeSet, CardFaceSet, AutofinishOffered};

} // namespace

TEST(SEventTest, NumbersAreFixed) {
    const std::vector<std::pair<SEvent, int>> cases = {
        {GameStarted, 0}, {MoveMade, 1},  {GameWon, 2},       {GameAbandoned, 3},
        {GamePaused, 4},  {GameResumed, 5}, {CardBgSet, 6},   {GameBgSet, 7},
        {LeftHandSet, 8}, {DrawThreeSet, 10}, {CardFaceSet, 11}, {AutofinishOffered, 12}};
    for (const auto& [event, number] : cases)
        EXPECT_EQ(static_cast<int>(event), number);
    EXPECT_EQ(GameEvent::EventCount, 13);
}

TEST_F(GameEventTest, ListenerReceivesEachOfItsEventsWithTheValue) {
    GameEvent::addListener(&listeners[0], {MoveMade, GameStarted, GameAbandoned, GameWon,
                                           GamePaused, GameResumed});
    for (SEvent event : kAllNamedEvents)
        GameEvent::post(event);
    const CallLog expected = {{0, GameStarted}, {0, MoveMade},   {0, GameWon},
                              {0, GameAbandoned}, {0, GamePaused}, {0, GameResumed}};
    EXPECT_EQ(log, expected);
}

TEST_F(GameEventTest, RegisteringTwiceStillCallsOncePerPost) {
    GameEvent::addListener(&listeners[1], {GameWon, GameWon});
    GameEvent::addListener(&listeners[1], {GameStarted, GameWon});
    GameEvent::post(GameWon);
    GameEvent::post(GameStarted);
    GameEvent::post(GameWon);
    const CallLog expected = {{1, GameWon}, {1, GameStarted}, {1, GameWon}};
    EXPECT_EQ(log, expected);
}

TEST_F(GameEventTest, EventsWithoutListenersDoNothing) {
    for (SEvent event : kAllNamedEvents) {
        if (event != AutofinishOffered)
            GameEvent::addListener(&listeners[0], {event});
    }
    // 9 is the unnamed slot; -1, 13 and 200 lie outside the bus and are refused, also when
    // someone tried to register for them.
    for (int value : {-1, 13, 200})
        GameEvent::addListener(&listeners[2], {static_cast<SEvent>(value)});
    for (int value : {12, 9, -1, 13, 200})
        GameEvent::post(static_cast<SEvent>(value));
    EXPECT_TRUE(log.empty());
}

TEST_F(GameEventTest, NullListenerIsIgnored) {
    GameEvent::addListener(nullptr, {MoveMade});
    GameEvent::addListener(&listeners[0], {MoveMade});
    GameEvent::post(MoveMade);
    EXPECT_EQ(log, (CallLog{{0, MoveMade}}));
}

TEST_F(GameEventTest, ListenersAreCalledInAddressOrderWhateverTheRegistrationOrder) {
    for (int i = 3; i >= 0; --i)
        GameEvent::addListener(&listeners[i], {GameResumed});
    GameEvent::post(GameResumed);
    const CallLog expected = {
        {0, GameResumed}, {1, GameResumed}, {2, GameResumed}, {3, GameResumed}};
    EXPECT_EQ(log, expected);
}

TEST_F(GameEventTest, NestedPostFinishesBeforeTheOuterPostGoesOn) {
    // The first MoveMade listener offers the automatic finish from inside its reaction.
    listeners[0].reaction = [](SEvent event) {
        if (event == MoveMade)
            GameEvent::post(AutofinishOffered);
    };
    GameEvent::addListener(&listeners[0], {MoveMade});
    GameEvent::addListener(&listeners[1], {MoveMade});
    GameEvent::addListener(&listeners[2], {AutofinishOffered});
    GameEvent::post(MoveMade);
    const CallLog expected = {{0, MoveMade}, {2, AutofinishOffered}, {1, MoveMade}};
    EXPECT_EQ(log, expected);
}

TEST_F(GameEventTest, NestedPostOfTheSameEventIsAllowed) {
    int depth = 0;
    listeners[0].reaction = [&depth](SEvent event) {
        if (++depth < 3)
            GameEvent::post(event);
    };
    GameEvent::addListener(&listeners[0], {CardBgSet});
    GameEvent::addListener(&listeners[1], {CardBgSet});
    GameEvent::post(CardBgSet);
    const CallLog expected = {{0, CardBgSet}, {0, CardBgSet}, {0, CardBgSet},
                              {1, CardBgSet}, {1, CardBgSet}, {1, CardBgSet}};
    EXPECT_EQ(log, expected);
}

TEST_F(GameEventTest, RegisteringFromInsideAReactionIsSafe) {
    // A listener that registers more listeners while its own event is being delivered: the
    // sets change under a running post, which must neither crash nor skip listeners.
    listeners[1].reaction = [this](SEvent) {
        GameEvent::addListener(&listeners[0], {LeftHandSet});
        GameEvent::addListener(&listeners[3], {LeftHandSet});
    };
    GameEvent::addListener(&listeners[1], {LeftHandSet});
    GameEvent::addListener(&listeners[2], {LeftHandSet});
    GameEvent::post(LeftHandSet);
    // The walk goes on past the last listener called, so the new one above it is reached.
    EXPECT_EQ(log, (CallLog{{1, LeftHandSet}, {2, LeftHandSet}, {3, LeftHandSet}}));
    log.clear();
    listeners[1].reaction = nullptr;
    GameEvent::post(LeftHandSet);
    const CallLog expected = {
        {0, LeftHandSet}, {1, LeftHandSet}, {2, LeftHandSet}, {3, LeftHandSet}};
    EXPECT_EQ(log, expected);
}

TEST_F(GameEventTest, DestroyEmptiesEverySetAndKeepsTheListeners) {
    for (auto& listener : listeners)
        GameEvent::addListener(&listener, kAllNamedEvents);
    GameEvent::destroy();
    for (SEvent event : kAllNamedEvents)
        GameEvent::post(event);
    EXPECT_TRUE(log.empty());
    // The listeners are untouched and can be registered again.
    GameEvent::addListener(&listeners[2], {GameBgSet});
    GameEvent::post(GameBgSet);
    EXPECT_EQ(log, (CallLog{{2, GameBgSet}}));
}

// Start-up registers listeners on a worker while the main thread registers its own and may
// already post (a pause arriving during start-up). Afterwards every listener is in its sets
// exactly once.
TEST(GameEventThreadsTest, RegistrationFromTwoThreadsWhilePosting) {
    GameEvent::destroy();
    struct Counter : GameEventListener {
        std::atomic<int> calls{0};
        void onEventReceived(SEvent) override { ++calls; }
    };
    constexpr int kPerThread = 200;
    std::vector<Counter> workerListeners(kPerThread);
    std::vector<Counter> mainListeners(kPerThread);

    std::atomic<bool> go{false};
    std::thread worker([&] {
        while (!go) {
        }
        for (auto& listener : workerListeners)
            GameEvent::addListener(&listener, {GameWon, GameAbandoned});
    });
    go = true;
    for (int i = 0; i < kPerThread; ++i) {
        GameEvent::addListener(&mainListeners[i], {GameWon, GameStarted});
        // GameWon's set is the one the worker is adding to: the post reads it meanwhile.
        GameEvent::post(GameWon);
    }
    worker.join();

    for (auto& listener : workerListeners)
        listener.calls = 0;
    for (auto& listener : mainListeners)
        listener.calls = 0;
    GameEvent::post(GameWon);
    for (const auto& listener : workerListeners)
        ASSERT_EQ(listener.calls, 1);
    for (const auto& listener : mainListeners)
        ASSERT_EQ(listener.calls, 1);
    GameEvent::destroy();
}
