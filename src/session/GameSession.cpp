#include "session/GameSession.h"

#include "model/MoveInterface.h"
#include "model/STable.h"
#include "session/GameEvent.h"
#include "storage/JSONStorage.h"

#include <utility>

GameSession::GameSession() = default;

GameSession::GameSession(GameTimer::ClockSource source) : clock(std::move(source)) {}

GameSession::~GameSession() {
    forgetRedo();
    delete current.load(std::memory_order_acquire);
}

STable* GameSession::table() const {
    return current.load(std::memory_order_acquire);
}

void GameSession::publish(STable* prepared, bool saved) {
    forgetRedo();
    saveFailed = !saved;
    STable* previous = current.exchange(prepared, std::memory_order_acq_rel);
    if (previous != prepared)
        delete previous;
}

bool GameSession::newGame() {
    STable* t = table();
    if (!t || !play.acceptsCommands())
        return false;
    play.startNewDeal();
    // The statistics count the unfinished game as lost while its cards are still on the table.
    if (!t->isSolved())
        GameEvent::post(GameAbandoned);
    t->reset();
    greedy.initWinningGame(*t, false);
    announceNewDeal();
    return true;
}

bool GameSession::replay() {
    STable* t = table();
    if (!t || !play.acceptsCommands() || t->getHistory().empty())
        return false;
    play.startNewDeal();
    while (MoveInterface* move = t->undo())
        delete move;
    // The restarted deal is saved with no time on it, so a kill before its first move cannot
    // bring back the time of the attempt before.
    t->setTime(0);
    announceNewDeal();
    return true;
}

void GameSession::dealFinished() {
    play.dealFinished();
}

void GameSession::moveBegins() {
    clock.continueAndUnpause();
}

bool GameSession::recordMove() {
    STable* t = table();
    if (!t)
        return false;
    // A move of the player's own makes the undone ones unreachable; a redo keeps the rest.
    if (redoing)
        redoing = false;
    else
        forgetRedo();
    t->setTime(clock.getTime());
    const bool saved = save(t);
    if (t->isSolved()) {
        clock.pause();
        GameEvent::post(GameWon);
    }
    GameEvent::post(MoveMade);
    return saved;
}

bool GameSession::recordUndo() {
    STable* t = table();
    return t && save(t);
}

void GameSession::listenForWinAndDeal(GameEventListener* listener) {
    GameEvent::addListener(listener, {GameWon, GameStarted});
}

bool GameSession::acceptsUndo() const {
    const STable* t = table();
    return t && !play.busy() && !play.cardsOnTheirOwn() && !t->isSolved() && !t->getHistory().empty();
}

void GameSession::keepForRedo(MoveInterface* move) {
    if (move)
        undone.push_back(move);
}

bool GameSession::acceptsRedo() const {
    const STable* t = table();
    return t && !play.busy() && !play.cardsOnTheirOwn() && !t->isSolved() && !undone.empty();
}

MoveInterface* GameSession::takeRedo() {
    if (undone.empty())
        return nullptr;
    MoveInterface* move = undone.back();
    undone.pop_back();
    redoing = true;
    return move;
}

void GameSession::forgetRedo() {
    for (MoveInterface* move : undone)
        delete move;
    undone.clear();
    redoing = false;
}

bool GameSession::acceptsAutofinish() const {
    const STable* t = table();
    return t && !play.busy() && !play.cardsOnTheirOwn() && !t->isSolved();
}

bool GameSession::finishedByItself() {
    STable* t = table();
    if (!t)
        return false;
    clock.pause();
    t->setTime(clock.getTime());
    return save(t);
}

HintDecision GameSession::decideHint() {
    STable* t = table();
    if (!t || !play.acceptsCommands() || t->isSolved())
        return HintDecision(HintDecision::Kind::Refused);
    STable copy;
    copy.initFrom(*t);
    copy.clearHistory();
    if (!greedy.solve(copy, Solver::kMoveBudget))
        return HintDecision(HintDecision::Kind::Search);
    if (MoveInterface* move = greedy.getHint(*t))
        return HintDecision(move);
    return HintDecision(HintDecision::Kind::Search);
}

bool GameSession::countHintForAdvertisement() {
    const bool due = hintsUntilAd <= 1;
    hintsUntilAd = due ? kHintsPerAdvertisement : hintsUntilAd - 1;
    return due;
}

bool GameSession::claimGameEnd() {
    if (gameCounted || !table())
        return false;
    gameCounted = true;
    return true;
}

bool GameSession::pause() {
    STable* t = table();
    if (!t || !clock.pause())
        return false;
    t->setTime(clock.getTime());
    return save(t);
}

void GameSession::resume() {
    if (table())
        clock.unpause();
}

void GameSession::holdClockAtZero() {
    clock.stop();
    clock.setTime(0);
}

void GameSession::announceNewDeal() {
    forgetRedo();
    save(table());
    holdClockAtZero();
    gameCounted = false;
    GameEvent::post(GameStarted);
}

bool GameSession::save(const STable* t) {
    saveFailed = !JSONStorage::saveTable(t);
    return !saveFailed;
}
