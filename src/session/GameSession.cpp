#include "session/GameSession.h"

#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/MoveInterface.h"
#include "model/STable.h"
#include "session/GameEvent.h"
#include "storage/JSONStorage.h"
#include "storage/StatsRecorder.h"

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
    leaveThePlay();
    greedy.initWinningGame(*t, false);
    announceNewDeal();
    return true;
}

bool GameSession::playDeal(const std::string& number) {
    STable* t = table();
    const uint64_t shortNumber = DealNumber::parse(number);
    const std::string code = shortNumber ? std::string() : DealCode::normalised(number);
    if (!t || !play.acceptsCommands() || (shortNumber == 0 && code.empty()))
        return false;
    leaveThePlay();
    if (shortNumber)
        DealNumber::deal(shortNumber, *t);
    else
        DealCode::deal(code, *t);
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
    if (t->getEarlierMoves() > 0) {
        // The oldest moves were not kept: the deal's code brings back its start, and it keeps
        // its short number.
        const std::string code = t->getDealCode();
        const uint64_t number = t->getDealNumber();
        DealCode::deal(code, *t);
        t->setDealCode(code);
        t->setDealNumber(number);
    }
    t->setEarlierMoves(0);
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
    // A winning move is counted before the solved table is saved: a kill between the two files
    // leaves a counted play, which start-up ends, never a win that is not counted.
    if (t->isSolved())
        countFinishedGame();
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
    countFinishedGame();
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

bool GameSession::countFinishedGame() {
    const STable* t = table();
    if (!t)
        return false;
    const StatsRecorder::Result result = StatsRecorder::count(*t);
    if (result != StatsRecorder::Result::AlreadyCounted)
        noteSave(result == StatsRecorder::Result::Counted);
    return result != StatsRecorder::Result::NotSaved;
}

void GameSession::setSaveFailureNotice(std::function<void()> notice) {
    saveFailureNotice = std::move(notice);
}

void GameSession::noteSave(bool saved) {
    if (saved) {
        saveFailureTold = false;
        return;
    }
    if (saveFailureTold)
        return;
    saveFailureTold = true;
    if (saveFailureNotice)
        saveFailureNotice();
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

void GameSession::leaveThePlay() {
    play.startNewDeal();
    // The old game is counted before the new deal reaches the file: a kill in between leaves a
    // counted play on disk, which start-up replaces with a new deal. A won game was counted at
    // its win; counting it again does nothing.
    countFinishedGame();
    if (!table()->isSolved())
        GameEvent::post(GameAbandoned);
}

void GameSession::announceNewDeal() {
    forgetRedo();
    STable* t = table();
    if (t->getDealCode().empty())
        t->setDealCode(DealCode::of(*t));
    t->setPlayNumber(t->getPlayNumber() + 1);
    save(t);
    holdClockAtZero();
    GameEvent::post(GameStarted);
}

bool GameSession::save(const STable* t) {
    saveFailed = !JSONStorage::saveTable(t);
    noteSave(!saveFailed);
    return !saveFailed;
}
