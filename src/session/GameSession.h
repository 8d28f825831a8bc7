#pragma once

#include "model/Solver.h"
#include "session/GameTimer.h"
#include "session/HintDecision.h"
#include "session/PlayState.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class GameEventListener;
class MoveInterface;
class STable;

// The running game without its pictures: the table, the solver, the clock and the play state,
// with the commands that change them (new game, replay, the hint decision, undo acceptance,
// the save on pause), the record of every move and undo the table has played, and the count of
// a finished game in the statistics, once per play across any kill (StatsRecorder). Posts the
// game events that belong to these commands; knows nothing of nodes or the screen.
//
// The table is handed over once, by the start-up worker, through publish: from then on, and
// only then, the main thread sees it together with the clock that was set for it.
class GameSession {
public:
    // A session with no table yet, whose clock reads the wall clock.
    GameSession();

    // The same with a clock reading the given source (tests).
    explicit GameSession(GameTimer::ClockSource clock);

    // Destroys the table.
    ~GameSession();

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The running table, or null until start-up has published it. Safe on any thread.
    STable* table() const;

    // Takes ownership of a table whose clock is already set and makes both visible to every
    // thread that reads table() afterwards; saved tells whether the table is on disk (see
    // lastSaveFailed). The start-up worker's last act on the game state.
    void publish(STable* prepared, bool saved = true);

    // The game clock. Only the thread that publishes the table may touch it before publish.
    GameTimer& timer() { return clock; }

    // What the game is busy with (deal, automatic finish, win, menu slide); the session owns it
    // and the scene changes it only through its named transitions.
    PlayState& state() { return play; }
    const PlayState& state() const { return play; }

    // The greedy strategy behind hints, the automatic finish and the deals.
    const Solver& solver() const { return greedy; }

    // Replaces the game with a new winnable deal: refused (false) without a table or while
    // busy. Sets busy, clears the win; counts the old game (abandoned when unsolved, unless
    // counted already) and then posts GameAbandoned when it is unsolved; then resets and deals
    // the next play, saves, sets the clock stopped at 0 and posts GameStarted.
    bool newGame();

    // Replaces the game with the deal a number names, as typed: a short number (DealNumber) or a
    // long code (DealCode). Refused (false) without a table, while busy or when the number
    // names no deal. Otherwise as newGame, with that deal instead of a searched one; a short
    // number stays the deal's number.
    bool playDeal(const std::string& number);

    // Takes the current deal back to its start as the next play of it: refused (false) without
    // a table, while busy or with no move made. Sets busy, clears the win, undoes the history
    // (or deals the deal again by its number when the oldest moves were not kept), sets table
    // time and clock stopped at 0, saves and posts GameStarted. The unfinished play is not
    // counted.
    bool replay();

    // The end of a deal's animation: the table takes commands and taps again.
    void dealFinished();

    // A move is about to be played: the clock runs from now on, also when it was held stopped
    // for a fresh deal (the first move starts it) or paused.
    void moveBegins();

    // A move has just been played on the table (STable::play): the clock's time goes into the
    // table; a winning move is counted in the statistics (countFinishedGame); the table is
    // saved; when the move won the game, the clock stops and GameWon is posted; then MoveMade. Returns whether the table was saved (false without a table).
    bool recordMove();

    // A move has just been taken back on the table (STable::undo): the table is saved; posts
    // nothing. Returns whether the table was saved (false without a table).
    bool recordUndo();

    // A move just taken back (STable::undo) is kept, newest last, so that redo can play it
    // again; the session owns it until then. Null is ignored.
    void keepForRedo(MoveInterface* undone);

    // Whether a redo is taken now: an undone move to play again, and every condition of
    // acceptsUndo but the history (no deal running, table not solved).
    bool acceptsRedo() const;

    // The newest undone move, handed to the caller to play again through STable::play with
    // recordMove after it; the moves undone before it stay for further redos. Null when none.
    MoveInterface* takeRedo();
    // Whether the newest save of the table failed (a full disk, a folder gone): the game on
    // disk is older than the one on the table until a save succeeds again. False before any
    // save; the start-up deal's save counts.
    bool lastSaveFailed() const { return saveFailed; }

    // Registers listener for GameWon and GameStarted: a card view takes no touch from a win
    // until the next deal.
    void listenForWinAndDeal(GameEventListener* listener);

    // Whether an undo is taken now: a move to take back, no deal running, table not solved
    // (a won game is already counted and its cards no longer take touches).
    bool acceptsUndo() const;

    // Whether the automatic finish may run now: a table that is not solved yet, no deal running.
    bool acceptsAutofinish() const;

    // The automatic finish has played every card home: the clock stops at the game's time,
    // which goes into the table, the won game is counted and then the table is saved. Returns
    // whether the table was saved (false without a table).
    bool finishedByItself();

    // Decides the hint: refused without a table, while busy or on a solved table; otherwise
    // the greedy rule is first tried on a copy (500 moves) and its next move is handed out when
    // the copy is won; when it is not, the complete solver is to search.
    [[nodiscard]] HintDecision decideHint();

    // Counts a hint that played a move towards the advertisement shown every tenth one;
    // true when this hint is the tenth.
    bool countHintForAdvertisement();

    // Counts the game on the table in the statistics of its draw mode, won when solved and
    // abandoned otherwise, unless this play was counted before (by this process or one that was
    // killed). The statistics are written before the table that shows the game's end, so a
    // kill between the two files leaves a counted play, which start-up then ends. False when
    // there is no table or the statistics could not be written.
    bool countFinishedGame();

    // Pauses the clock for the background; when it was running, stores its time in the table
    // and saves. True when it saved (false too when the save failed, see lastSaveFailed).
    // Does nothing before the table is published.
    bool pause();

    // Resumes the clock after the background (a stopped clock stays stopped). Does nothing
    // before the table is published.
    void resume();

    // Hints between two advertisements.
    static constexpr int kHintsPerAdvertisement = 10;

    // The function that tells the player that the game cannot be saved. It is called when a
    // save of the table or the statistics fails, once: again only after a later save has
    // succeeded and a save has then failed anew. The game plays on either way.
    void setSaveFailureNotice(std::function<void()> notice);

private:
    // Keeps count of failed saves and calls the notice at the first failure after a success.
    void noteSave(bool saved);

    // The clock stopped at 0 for a fresh deal or a restarted one.
    void holdClockAtZero();

    // The start of a new game or a deal by number: sets busy, clears the win, counts the old
    // game and posts GameAbandoned when it is unsolved.
    void leaveThePlay();

    // Gives the freshly dealt (or restarted) table its deal number and the next play number,
    // saves it and posts GameStarted.
    void announceNewDeal();

    // Destroys the undone moves: a move of the player's own, a new deal or another table.
    void forgetRedo();
    // Saves table and remembers whether it worked (lastSaveFailed, noteSave); true when saved.
    bool save(const STable* table);

    std::atomic<STable*> current{nullptr};
    // Undone moves, newest last, owned; main thread only.
    std::vector<MoveInterface*> undone;
    // Set by takeRedo: the next recordMove is that move's and keeps the other undone moves.
    bool redoing = false;
    GameTimer clock;
    PlayState play;
    Solver greedy;
    int hintsUntilAd = kHintsPerAdvertisement;
    std::function<void()> saveFailureNotice;
    // Whether the player has been told of a failed save since the last one that succeeded.
    bool saveFailureTold = false;
    bool saveFailed = false;
};
