/*
 * Drives a game session through the commands and events of a game: deals, replays, undo and redo,
 * hints, pauses, wins and failing saves. Tests publish a table to the session, advance the clock
 * by adding milliseconds to now, call the session, and compare the recorded events, the timer and
 * the table read back from disk. A new deal or a replay resets the published table in place, so a
 * reference taken once stays usable across them. Both leave the session busy until dealFinished is
 * called, and further deals are dropped until then.
 */
#include "session/session_fixture.h"

#include "engine/FileService.h"
#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/MoveInterface.h"
#include "model/SMove.h"
#include "storage/game_play.h"

#include <filesystem>
#include <memory>
#include <random>

using namespace sessiontest;

namespace {

// Plays a few random legal moves on the session's table, as the mover would.
void playSomeMoves(STable& table, unsigned seed, int moves) {
    // A fixed seed makes the generator yield the same numbers in each run, so a failing case can
    // be repeated.
    std::mt19937 rng(seed);
    testplay::playRandomMoves(table, rng, moves);
}

} // namespace

// Without a published table each command must refuse and leave no trace, neither an event nor a
// file.
TEST_F(SessionTest, CommandsWaitForThePublishedTable) {
    EXPECT_EQ(session.table(), nullptr);
    EXPECT_FALSE(session.newGame());
    EXPECT_FALSE(session.replay());
    EXPECT_FALSE(session.acceptsUndo());
    EXPECT_FALSE(session.countFinishedGame());
    EXPECT_EQ(session.decideHint().kind, HintDecision::Kind::Refused);
    EXPECT_FALSE(session.pause());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(files().empty());
}

TEST_F(SessionTest, NewGameOverAnUnsolvedTableCountsItAbandonedBeforeTheReset) {
    publishTable();
    STable& table = *session.table();
    playSomeMoves(table, 7, 5);
    ASSERT_FALSE(table.getHistory().empty());
    // The reaction runs while GameAbandoned is being posted, so it sees the table as listeners do
    // at that moment. A history size above zero shows that the reset comes after the event; the
    // check on the history further down shows that it does come.
    size_t historyAtAbandon = 0;
    recorder.reaction = [&](SEvent e) {
        if (e == GameAbandoned)
            historyAtAbandon = table.getHistory().size();
    };
    // Gives the clock 30 seconds of running time, so that the stopped clock at zero expected below
    // is the work of newGame.
    session.timer().stop();
    session.timer().setTime(0);
    session.timer().continueAndUnpause();
    now += 30'000;

    ASSERT_TRUE(session.newGame());
    EXPECT_EQ(recorder.events, (std::vector<SEvent>{GameAbandoned, GameStarted}));
    EXPECT_GT(historyAtAbandon, 0u);
    EXPECT_TRUE(table.getHistory().empty());
    EXPECT_EQ(table.getGameDeck()->getCardsCount(), 24);
    EXPECT_TRUE(session.state().busy());
    EXPECT_TRUE(session.timer().isStopped());
    EXPECT_EQ(session.timer().getTime(), 0);
    // The new deal is already on disk while the session is still busy, so leaving the game during
    // the dealing does not bring the old table back.
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    testplay::expectSameTable(*saved, table);

    // The deal is still running: a second new game is dropped.
    EXPECT_FALSE(session.newGame());
    // Ends the busy state; only after this is another new game accepted.
    session.dealFinished();
    EXPECT_FALSE(session.state().busy());
    EXPECT_TRUE(session.newGame());
}

// A solved table is not reported as abandoned, so GameStarted stands alone. The win is marked as
// shown beforehand because newGame has to clear that mark too.
TEST_F(SessionTest, NewGameAfterAWinIsNoAbandonedGame) {
    publishTable(buildSolved);
    session.state().showWin();
    ASSERT_TRUE(session.newGame());
    EXPECT_EQ(recorder.events, (std::vector<SEvent>{GameStarted}));
    EXPECT_FALSE(session.state().winShown());
    EXPECT_FALSE(session.table()->isSolved());
}

// With an empty history the table already is the deal, so replay returns false before it posts,
// saves or turns the session busy.
TEST_F(SessionTest, ReplayWithoutAMoveChangesNothing) {
    publishTable();
    STable& table = *session.table();
    const TableSnapshot before(table);
    EXPECT_FALSE(session.replay());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(session.state().busy());
    EXPECT_TRUE(TableSnapshot(table) == before);
    EXPECT_TRUE(files().empty());
}

TEST_F(SessionTest, ReplayReturnsToTheDealAndSavesItWithoutTheOldTime) {
    publishTable();
    STable& table = *session.table();
    const TableSnapshot dealt(table);
    playSomeMoves(table, 11, 12);
    // The old time is put into the table, the timer and, by the save below, the file, because the
    // replay has to clear it in all three places.
    table.setTime(95'000);
    session.timer().setTime(95'000);
    ASSERT_TRUE(JSONStorage::saveTable(&table));
    session.state().showWin();

    ASSERT_TRUE(session.replay());
    // Unlike a new game over an unsolved table, a replay posts no GameAbandoned.
    EXPECT_EQ(recorder.events, (std::vector<SEvent>{GameStarted}));
    EXPECT_TRUE(table.getHistory().empty());
    EXPECT_TRUE(TableSnapshot(table) == dealt);
    EXPECT_EQ(table.getTime(), 0);
    EXPECT_TRUE(session.timer().isStopped());
    EXPECT_EQ(session.timer().getTime(), 0);
    EXPECT_TRUE(session.state().busy());
    EXPECT_FALSE(session.state().winShown());
    // A kill right now relaunches the restarted deal at 0:00, not at the old attempt's time.
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getTime(), 0);
    EXPECT_TRUE(saved->getHistory().empty());
    EXPECT_TRUE(TableSnapshot(*saved) == dealt);
}

TEST_F(SessionTest, ReplayOfAGameThatOutgrewItsSavedHistoryDealsItAgainByNumber) {
    publishTable();
    STable& table = *session.table();
    // The code is taken before any move, while the cards still lie as dealt; the replay below
    // depends on it.
    table.setDealCode(DealCode::of(table));
    table.setPlayNumber(6);
    const TableSnapshot dealt(table);
    playSomeMoves(table, 3, 40);
    // As loaded from a file that kept only the newest moves.
    table.dropOldestMoves(10);
    // The argument of dropOldestMoves is the number of moves kept: of 40 moves the newest 10
    // remain and 30 are only counted. Undoing those ten cannot reach the deal, so the replay has
    // to lay the cards out again.
    ASSERT_EQ(table.getEarlierMoves(), 30);

    ASSERT_TRUE(session.replay());
    EXPECT_TRUE(TableSnapshot(table) == dealt);
    EXPECT_EQ(table.getMoveCount(), 0);
    EXPECT_EQ(table.getPlayNumber(), 7) << "the next play of the same deal";
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(TableSnapshot(*saved) == dealt);
    EXPECT_EQ(saved->getDealCode(), table.getDealCode());
}

TEST_F(SessionTest, AShortNumberDealsItsDealAndStaysWithItThroughReplays) {
    publishTable();
    STable& table = *session.table();
    ASSERT_TRUE(session.newGame());
    session.dealFinished();
    // A new deal has a short number, and it deals exactly the counted deal.
    const uint64_t made = table.getDealNumber();
    // Zero means that a deal has no short number, as the last check of this test shows.
    ASSERT_NE(made, 0u);
    STable again;
    ASSERT_TRUE(DealNumber::deal(made, again));
    EXPECT_EQ(again.getDealCode(), table.getDealCode());
    EXPECT_EQ(DealCode::of(again), table.getDealCode());

    constexpr uint64_t kNumber = 31'415'926'535;
    // A second table dealt straight from the number gives the expected cards and code without
    // going through the session.
    STable wanted;
    ASSERT_TRUE(DealNumber::deal(kNumber, wanted));
    const TableSnapshot dealt(wanted);
    playSomeMoves(table, 4, 6);
    for (const std::string& wrong : {std::string("0"), std::string("433 791 696 897"), std::string("1234567890123"),
                                     std::string("12x4")})
        EXPECT_FALSE(session.playDeal(wrong)) << wrong;
    EXPECT_EQ(table.getDealNumber(), made) << "a refused number changes nothing";

    // The spaces between the digit groups are accepted, and the deal gets the same number as
    // kNumber.
    ASSERT_TRUE(session.playDeal("31 415 926 535"));
    session.dealFinished();
    EXPECT_TRUE(TableSnapshot(table) == dealt);
    EXPECT_EQ(table.getDealNumber(), kNumber);
    EXPECT_EQ(table.getDealCode(), wanted.getDealCode());
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getDealNumber(), kNumber);

    // A replay keeps the number, by undoing and by dealing again when the oldest moves are gone.
    for (bool outgrown : {false, true}) {
        // The first round undoes all 40 moves. The second keeps only 10 of them and so has to deal
        // again; both must end with the same cards, number and code.
        SCOPED_TRACE(outgrown ? "dealt again" : "undone");
        playSomeMoves(table, 5, 40);
        if (outgrown)
            table.dropOldestMoves(10);
        ASSERT_TRUE(session.replay());
        session.dealFinished();
        EXPECT_TRUE(TableSnapshot(table) == dealt);
        EXPECT_EQ(table.getDealNumber(), kNumber);
        EXPECT_EQ(table.getDealCode(), wanted.getDealCode());
        saved.reset(savedTable());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->getDealNumber(), kNumber);
    }

    // Its long code deals the same cards, and then the deal has no short number to show.
    ASSERT_TRUE(session.playDeal(wanted.getDealCode()));
    EXPECT_TRUE(TableSnapshot(table) == dealt);
    EXPECT_EQ(table.getDealNumber(), 0u);
}

// Each row sets up one reason for refusing an undo; only the first row, with a move made and
// nothing else going on, is accepted.
TEST_F(SessionTest, UndoIsTakenOnlyWithAMoveToTakeBackOnAnOpenGame) {
    struct Case {
        const char* what;
        bool move, busy, dealing, solved, accepted;
    };
    const Case cases[] = {
        {"a move made", true, false, false, false, true},
        {"no move yet", false, false, false, false, false},
        {"a new deal running", true, true, false, false, false},
        {"the finish flying", true, false, true, false, false},
        {"the winning move made", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty std::function gives both arms of the conditional the same type; it stands for
        // a table without special preparation.
        publishTable(c.solved ? buildTwoFromWin : std::function<void(STable&)>());
        STable& table = *session.table();
        if (c.move) {
            if (c.solved) {
                // These two moves, from decks 4 and 5 to deck 0, are all that the prepared table
                // needs to be solved.
                testplay::play(table, new SMove(4, 0, 0));
                testplay::play(table, new SMove(5, 0, 0));
                ASSERT_TRUE(table.isSolved());
            } else {
                playSomeMoves(table, 3, 1);
            }
        }
        // The flags are set directly on the state, so no cards are dealt and the move made above
        // stays in the history. Only the flag can then cause the refusal.
        if (c.busy)
            session.state().startNewDeal();
        if (c.dealing)
            session.state().startDeal();
        EXPECT_EQ(session.acceptsUndo(), c.accepted);
    }
}

TEST_F(SessionTest, HintIsDecidedOnACopyAndRefusedOnceSolved) {
    publishTable(buildTwoFromWin);
    STable& table = *session.table();
    const TableSnapshot before(table);
    HintDecision hint = session.decideHint();
    ASSERT_EQ(hint.kind, HintDecision::Kind::Play);
    // The hint hands over a move object of its own, which has not been played; the unique_ptr
    // deletes it at the end of the test.
    std::unique_ptr<MoveInterface> move(hint.move);
    EXPECT_EQ(move->getToDeckIndex(), 0);
    EXPECT_TRUE(TableSnapshot(table) == before) << "the trial run must leave the table alone";
    EXPECT_TRUE(table.getHistory().empty());

    // A running deal refuses the hint even though the table still has a move to suggest.
    session.state().startNewDeal();
    EXPECT_EQ(session.decideHint().kind, HintDecision::Kind::Refused);

    testplay::play(table, new SMove(4, 0, 0));
    testplay::play(table, new SMove(5, 0, 0));
    ASSERT_TRUE(table.isSolved());
    EXPECT_EQ(session.decideHint().kind, HintDecision::Kind::Refused);
}

// When the quick rule finds no way to win, the decision is Search and not a move. The table must
// again stay as it was.
TEST_F(SessionTest, HintWhereTheGreedyRuleCannotWinAsksForTheCompleteSolver) {
    publishTable(buildStuck);
    const TableSnapshot before(*session.table());
    EXPECT_EQ(session.decideHint().kind, HintDecision::Kind::Search);
    EXPECT_TRUE(TableSnapshot(*session.table()) == before);
}

// Counting to 25 passes two full tens and stops between them, which shows that the count goes on
// after the first request and that nothing is due early.
TEST_F(SessionTest, EveryTenthHintRequestsAnAdvertisement) {
    std::vector<int> due;
    for (int hint = 1; hint <= 25; ++hint)
        if (session.countHintForAdvertisement())
            due.push_back(hint);
    EXPECT_EQ(due, (std::vector<int>{10, 20}));
}

TEST_F(SessionTest, AGameIsCountedOnceWhateverEndsIt) {
    // Reads the number from the stored statistics each time, so the checks see what was written
    // and not a value held in memory.
    const auto played = [] { return SessionTest::storedStats(false).getGamesPlayed(); };
    publishTable(buildSolved);
    session.table()->setPlayNumber(1);
    // The play number decides whether a game was counted already. The second call for play 1
    // returns true as well but adds nothing: the result tells that the statistics are in order,
    // not that a game was added.
    EXPECT_TRUE(session.countFinishedGame());
    EXPECT_TRUE(session.countFinishedGame()) << "a second try for the same play";
    EXPECT_EQ(played(), 1);
    ASSERT_TRUE(session.newGame());
    EXPECT_EQ(played(), 1) << "the won game was counted at its win";
    session.dealFinished();
    EXPECT_EQ(session.table()->getPlayNumber(), 2);
    EXPECT_TRUE(session.countFinishedGame());
    EXPECT_EQ(played(), 2);
    // A replay is refused without a move, so a few are made first. It then starts a new play,
    // which may be counted again, and the total goes from 2 to 3.
    playSomeMoves(*session.table(), 5, 3);
    ASSERT_TRUE(session.replay());
    EXPECT_TRUE(session.countFinishedGame()) << "a restarted deal is a game of its own";
    EXPECT_EQ(played(), 3);
}

TEST_F(SessionTest, PauseSavesOnceWhenTheClockRan) {
    publishTable();
    // Puts the clock into the state before the first move: stopped at zero.
    session.timer().stop();
    session.timer().setTime(0);
    EXPECT_FALSE(session.pause()) << "no move yet: the stopped clock has nothing to save";
    EXPECT_TRUE(files().empty());

    session.timer().continueAndUnpause();
    now += 42'000;
    EXPECT_TRUE(session.pause());
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getTime(), 42'000);
    // The pause writes the elapsed time into the live table as well as into the file.
    EXPECT_EQ(session.table()->getTime(), 42'000);

    // Removing the file makes a second save visible: had the next pause written anything, the list
    // of files would not be empty.
    std::remove((dir + "tbl.dc").c_str());
    now += 5'000;
    EXPECT_FALSE(session.pause());
    EXPECT_TRUE(files().empty()) << "the second pause in a row saves nothing";

    session.resume();
    now += 1'000;
    // The 42,000 saved at the pause plus the 1,000 after the resume. The 5,000 that passed while
    // paused are not counted.
    EXPECT_EQ(session.timer().getTime(), 43'000);
}

// A resume must start nothing that no pause had stopped. The first 3,000 pass on a stopped clock
// and leave 12,000; after the start the next 3,000 count, giving 15,000, and the extra resume
// changes nothing.
TEST_F(SessionTest, ResumeWithoutAPauseLeavesTheClock) {
    publishTable();
    session.timer().stop();
    session.timer().setTime(12'000);
    session.resume();
    now += 3'000;
    EXPECT_TRUE(session.timer().isStopped());
    EXPECT_EQ(session.timer().getTime(), 12'000);

    session.timer().continueAndUnpause();
    session.resume();
    now += 3'000;
    EXPECT_EQ(session.timer().getTime(), 15'000);
}

TEST_F(SessionTest, TheAutomaticFinishStopsTheClockAndSavesTheTime) {
    publishTable(buildSolved);
    session.timer().stop();
    session.timer().setTime(0);
    session.timer().continueAndUnpause();
    now += 64'000;
    session.finishedByItself();
    // Time passing after the finish must show up neither in the timer nor in the file, so both
    // stay at 64,000.
    now += 10'000;
    EXPECT_EQ(session.timer().getTime(), 64'000) << "the win panel shows a time that stands still";
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getTime(), 64'000);
}

// What the session records after the model played a move or an undo: one table of cases, from
// a table two moves from the win, so that the second move wins.
TEST_F(SessionTest, RecordsMovesAndUndosInTheGamesOrder) {
    struct Case {
        const char* name;
        int moves;       // moves played (each recorded) before the step below
        bool undoAfter;  // the step: an undo of the newest move, else nothing more
        std::vector<SEvent> events;
        // Whether the clock is still going after the step; only the winning move pauses it.
        bool clockRuns;
        // Each move takes 20,000, so two moves give 40,000. The undo comes 5,000 after its move,
        // yet 20,000 is expected, since the later time is not saved.
        int64_t savedTime;
        size_t savedHistory;
    };
    // The winning move posts GameWon before its own MoveMade, so listeners to MoveMade hear of the
    // win first.
    const Case cases[] = {
        {"a move that does not win", 1, false, {MoveMade}, true, 20'000, 1},
        {"the winning move", 2, false, {MoveMade, GameWon, MoveMade}, false, 40'000, 2},
        {"an undo", 1, true, {MoveMade}, true, 20'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all rows; without this the events of the row before would be
        // compared too.
        recorder.events.clear();
        publishTable(buildTwoFromWin);
        STable& table = *session.table();
        session.timer().stop();
        session.timer().setTime(0);
        const int from[] = {4, 5};
        const int to[] = {0, 0};
        for (int i = 0; i < c.moves; ++i) {
            // Starts the clock that was stopped above, so the 20,000 added next are counted for
            // the move. It has to come before the time is advanced.
            session.moveBegins();
            now += 20'000;
            table.play(new SMove(from[i], 0, to[i]));
            EXPECT_TRUE(session.recordMove());
        }
        if (c.undoAfter) {
            now += 5'000;
            // The table gives the undone move back to the caller, and here the unique_ptr takes it
            // over and deletes it.
            std::unique_ptr<MoveInterface> undone(table.undo());
            EXPECT_TRUE(session.recordUndo());
        }
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(session.timer().isPaused(), !c.clockRuns);
        std::unique_ptr<STable> saved(savedTable());
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->getTime(), c.savedTime) << "an undo keeps the time of the move it takes back";
        EXPECT_EQ(saved->getHistory().size(), c.savedHistory);
    }
}

// The recording calls need a published table too, and without one they return false and post
// nothing.
TEST_F(SessionTest, RecordingWithoutATableSavesNothing) {
    EXPECT_FALSE(session.recordMove());
    EXPECT_FALSE(session.recordUndo());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(files().empty());
}

TEST_F(SessionTest, AFailingSaveIsToldOnceUntilASaveSucceedsAgain) {
    int told = 0;
    session.setSaveFailureNotice([&told] { ++told; });
    publishTable();
    engine::FileService& files = engine::FileService::instance();
    // Nothing was undone here; recordUndo merely serves as a call that saves the table, and shows
    // that a successful save gives no notice.
    EXPECT_TRUE(session.recordUndo());
    EXPECT_EQ(told, 0);

    // The disk is full: every save fails from now on, the game plays on and is told once.
    files.stopWritingAfter(0);
    EXPECT_FALSE(session.recordUndo());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(session.recordMove());
    // The result tells that the deal was made, not that it was saved, so it stays true while
    // writing fails.
    EXPECT_TRUE(session.newGame()) << "the game goes on";
    session.dealFinished();
    EXPECT_EQ(told, 1) << "the table and the statistics failing again say nothing more";

    // Space again: a save succeeds; the next failure is told anew.
    files.stopWritingAfter(-1);
    EXPECT_TRUE(session.recordUndo());
    EXPECT_EQ(told, 1);
    files.stopWritingAfter(0);
    // The clock has to run before the pause. With a stopped clock pause would return false for
    // having nothing to save, and no failure would be told.
    session.timer().continueAndUnpause();
    now += 5000;
    EXPECT_FALSE(session.pause()) << "the clock ran, the save failed";
    EXPECT_EQ(told, 2);
    // A statistics file that cannot be written is a failed save as well.
    files.stopWritingAfter(-1);
    EXPECT_TRUE(session.recordUndo());
    files.stopWritingAfter(0);
    EXPECT_FALSE(session.countFinishedGame());
    EXPECT_EQ(told, 3);
    // The file service is shared by the whole process, so writing is allowed again before other
    // tests run.
    files.stopWritingAfter(-1);
}

// Redo plays exactly the undone move again, with its score; a move of the player's own or a new
// deal forgets the undone moves; it is refused where undo is refused.
TEST_F(SessionTest, RedoPlaysTheUndoneMovesBackUntilANewMoveOrDeal) {
    publishTable();
    STable& table = *session.table();
    playSomeMoves(table, 11, 6);
    // The loop below undoes three moves, and the random play might have made fewer than asked for.
    ASSERT_GE(table.getHistory().size(), 3u);
    const TableSnapshot played(table);
    std::vector<int> given;
    for (int i = 0; i < 3; ++i) {
        // The points are noted before the undo takes the move out of the history, so given[0]
        // belongs to the newest move and given[2] to the third newest.
        given.push_back(table.getHistory().back()->getPointsGiven());
        session.keepForRedo(table.undo());
        ASSERT_TRUE(session.recordUndo());
    }
    EXPECT_FALSE(TableSnapshot(table) == played);
    // Moves come back in reverse order of their undoing. The last one undone is played first, so
    // the index into given runs from 2 down to 0.
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(session.acceptsRedo()) << i;
        table.play(session.takeRedo());
        ASSERT_TRUE(session.recordMove());
        EXPECT_EQ(table.getHistory().back()->getPointsGiven(), given[i]);
    }
    EXPECT_TRUE(TableSnapshot(table) == played) << "cards, faces and score as before the undos";
    EXPECT_FALSE(session.acceptsRedo()) << "nothing left to play again";
    // Taking from an empty redo list gives null, so acceptsRedo has to be asked before the result
    // is played.
    EXPECT_EQ(session.takeRedo(), nullptr);

    // Undo twice, redo once, then a move of the player's own: the other undone move is gone.
    session.keepForRedo(table.undo());
    session.keepForRedo(table.undo());
    table.play(session.takeRedo());
    session.recordMove();
    // Recording a redone move keeps the other undone move, whereas recording a move of the
    // player's own, as below, drops it.
    EXPECT_TRUE(session.acceptsRedo());
    playSomeMoves(table, 5, 1);
    session.recordMove();
    EXPECT_FALSE(session.acceptsRedo());

    // Refused while busy or dealing, and forgotten by a new deal.
    session.keepForRedo(table.undo());
    session.state().startNewDeal();
    EXPECT_FALSE(session.acceptsRedo());
    session.state().startDeal();
    EXPECT_FALSE(session.acceptsRedo());
    session.state().dealFinished();
    // The undone move was only held back while the session was busy; once the deal is over it can
    // be played again. The new game that follows is what discards it.
    ASSERT_TRUE(session.acceptsRedo());
    ASSERT_TRUE(session.newGame());
    EXPECT_FALSE(session.acceptsRedo());
}

// A save that fails is known to the session until a later one succeeds.
TEST_F(SessionTest, AFailedSaveIsKnownUntilTheNextSaveWorks) {
    publishTable(buildTwoFromWin);
    EXPECT_FALSE(session.lastSaveFailed());
    // A non-empty directory where the table file goes: the atomic replace cannot happen.
    const std::string tableFile = dir + "tbl.dc";
    // Creating the inner directory also makes tbl.dc itself a directory, with something in it.
    std::filesystem::create_directories(tableFile + "/keep");
    session.table()->play(new SMove(4, 0, 0));
    EXPECT_FALSE(session.recordMove());
    EXPECT_TRUE(session.lastSaveFailed());
    std::unique_ptr<MoveInterface> undone(session.table()->undo());
    EXPECT_FALSE(session.recordUndo());
    EXPECT_TRUE(session.lastSaveFailed());

    // Clears the way for the file, after which the same move is recorded again and the success
    // resets the failure mark.
    std::filesystem::remove_all(tableFile);
    session.table()->play(new SMove(4, 0, 0));
    EXPECT_TRUE(session.recordMove());
    EXPECT_FALSE(session.lastSaveFailed());

    // The start-up hand-over tells the session whether its table is on disk.
    session.publish(new STable(), false);
    // Nothing was written here: the false passed to publish alone sets the mark.
    EXPECT_TRUE(session.lastSaveFailed());
}

TEST_F(SessionTest, ADealNumberDealsThatDealAsTheNextPlay) {
    std::srand(31);
    STable wanted;
    // The code is read from the cards of a separate table, so the session's own table does not
    // know this deal beforehand.
    const std::string code = DealCode::of(wanted);
    const TableSnapshot dealt(wanted);
    publishTable();
    STable& table = *session.table();
    table.setDealCode(DealCode::of(table));
    table.setPlayNumber(3);
    playSomeMoves(table, 9, 5);

    for (const std::string& wrong : {std::string(), code.substr(1), std::string(48, 'Z')})
        EXPECT_FALSE(session.playDeal(wrong)) << wrong;
    // An empty code, one that is a character short and one made of letters alone are refused
    // before the current game is touched, so nothing is counted.
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 0) << "a refused number ends nothing";

    // The grouped form is accepted here and the plain form further down; both lead to the same
    // deal.
    ASSERT_TRUE(session.playDeal(DealCode::grouped(code)));
    EXPECT_TRUE(TableSnapshot(table) == dealt);
    EXPECT_EQ(table.getDealCode(), code);
    EXPECT_EQ(table.getPlayNumber(), 4);
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 1) << "the game left behind is counted";
    EXPECT_EQ(recorder.events, (std::vector<SEvent>{GameAbandoned, GameStarted}));
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getDealCode(), code);
    EXPECT_TRUE(TableSnapshot(*saved) == dealt);

    // A replay keeps the number and counts as a new play; the same number again too.
    session.dealFinished();
    playSomeMoves(table, 2, 4);
    ASSERT_TRUE(session.replay());
    session.dealFinished();
    EXPECT_EQ(table.getDealCode(), code);
    // Play numbers rise with each restart, from 4 to 5 by the replay and to 6 by entering the code
    // again, even though the deal stays the same.
    EXPECT_EQ(table.getPlayNumber(), 5);
    ASSERT_TRUE(session.playDeal(code));
    EXPECT_EQ(table.getPlayNumber(), 6);
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 2);
}
