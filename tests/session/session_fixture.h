#pragma once

// Shared by the game-session tests: a fresh writable directory, an empty event bus with a
// recorder on it, a clock moved by hand, and the few tables the rules need.

#include "support/TableBuilder.h"
#include "session/GameEvent.h"
#include "session/GameSession.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "storage/storage_fixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sessiontest {

// Writes down every event it receives, with an optional reaction.
struct EventRecorder : GameEventListener {
    std::vector<SEvent> events;
    std::function<void(SEvent)> reaction;
    void onEventReceived(SEvent event) override {
        events.push_back(event);
        if (reaction)
            reaction(event);
    }
};

// A builder with every suit on its foundation, Ace at the bottom, leaving out the top
// clubsLeftOut ranks of clubs (King first).
inline TableBuilder foundationsFilled(size_t clubsLeftOut) {
    TableBuilder b;
    const std::vector<std::string> ranks = {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"};
    const std::string suits = "CDHS";
    for (int s = 0; s < 4; ++s) {
        std::vector<std::string> pile;
        for (size_t r = s == 0 ? clubsLeftOut : 0; r < ranks.size(); ++r)
            pile.push_back(ranks[r] + suits[s]);
        b.pile(s, pile);
    }
    return b;
}

// A-K of every suit on its foundation: a won game.
inline void buildSolved(STable& table) {
    foundationsFilled(0).build(table);
}

// Everything home but the queen and king of clubs, both face up on the tableau: two moves
// from the win, and finishable by the automatic finish.
inline void buildTwoFromWin(STable& table) {
    foundationsFilled(2).pile(4, {"QC"}).pile(5, {"KC"}).build(table);
}

// No legal move at all: every card face down under a lone two of clubs, stock and waste empty.
inline void buildStuck(STable& table) {
    TableBuilder().pile(4, {"2C"}).rest(4).build(table);
}

// Runs each test in a fresh writable directory with an empty event bus recorded by `events`.
class SessionTest : public testplay::StorageDirTest {
protected:
    void SetUp() override {
        testplay::StorageDirTest::SetUp();
        GameEvent::destroy();
        GameEvent::addListener(&recorder, {GameStarted, MoveMade, GameWon, GameAbandoned, GamePaused,
                                           GameResumed, AutofinishOffered});
    }
    void TearDown() override {
        GameEvent::destroy();
        testplay::StorageDirTest::TearDown();
    }

    // A session whose clock reads `now`, holding a new table built by build (if given).
    void publishTable(const std::function<void(STable&)>& build = {}) {
        STable* table = new STable();
        if (build)
            build(*table);
        session.publish(table);
    }

    // The statistics of one draw mode as stored (all zero when there are none).
    static Stats storedStats(bool drawThree) {
        Stats stats;
        JSONStorage::loadOrCreateStats(drawThree, stats);
        return stats;
    }

    // The table saved on disk, or null.
    STable* savedTable() const {
        return JSONStorage::tableFromText(testplay::readWhole(dir + "tbl.dc"));
    }

    int64_t now = 1'700'000'000'000;
    GameSession session{[this] { return now; }};
    EventRecorder recorder;
};

} // namespace sessiontest
