#include "storage/JSONSerializer.h"

#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/Deck.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/STable.h"
#include "model/TableCheck.h"
#include "storage/HistoryCheck.h"
#include "storage/Stats.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr int kCardCount = 52;

// A score no game comes near; it keeps every later change of the score inside 32 bits.
constexpr int kMaxPoints = 1'000'000'000;

// The points a single completed move can have given: a recycle takes at most 100 and a move
// back from a foundation at most 15; a tableau card to a foundation that turns up the card
// beneath gives the most, 15.
constexpr int kMinMovePoints = -100;
constexpr int kMaxMovePoints = 15;

// The member key of an object, or null when it is absent or JSON null (read as the default).
const Json::Value* member(const Json::Value& object, const char* key) {
    const Json::Value* value = object.find(key, key + std::strlen(key));
    return value && !value->isNull() ? value : nullptr;
}

// Reads an integer member; absent reads as 0. False when present but not a 32-bit integer.
bool readInt(const Json::Value& object, const char* key, int& out) {
    const Json::Value* value = member(object, key);
    if (!value) {
        out = 0;
        return true;
    }
    if (!value->isInt())
        return false;
    out = value->asInt();
    return true;
}

// Reads an integer member that must lie in lo ... hi (absent reads as 0).
bool readIntIn(const Json::Value& object, const char* key, int lo, int hi, int& out) {
    return readInt(object, key, out) && out >= lo && out <= hi;
}

// Reads a millisecond time, written as a floating-point number, dropping the fraction; absent
// reads as 0. False when present but not a number within kLimit ms either way; the default,
// 2^53, is where a time can no longer be written exactly as a floating-point number.
bool readTime(const Json::Value& object, const char* key, int64_t& out, int64_t kLimit = int64_t(1) << 53) {
    const Json::Value* value = member(object, key);
    if (!value) {
        out = 0;
        return true;
    }
    if (!value->isNumeric())
        return false;
    if (value->isInt64()) {
        out = value->asInt64();
        return out >= -kLimit && out <= kLimit;
    }
    const double ms = value->asDouble();
    if (!std::isfinite(ms) || ms > static_cast<double>(kLimit) || ms < -static_cast<double>(kLimit))
        return false;
    out = static_cast<int64_t>(ms);
    return true;
}

// Sets out to an array member, or to an empty array when the member is absent. False when
// present but not an array.
bool readArray(const Json::Value& object, const char* key, const Json::Value*& out) {
    static const Json::Value empty(Json::arrayValue);
    const Json::Value* value = member(object, key);
    if (!value) {
        out = &empty;
        return true;
    }
    out = value;
    return value->isArray();
}

// Whether a move from pile from to pile to is one the game makes: the draw (stock to waste) or
// a move from a foundation, tableau pile or the waste onto a foundation or tableau pile.
bool isPossibleRoute(int from, int to) {
    if (from == STable::kStock || to == STable::kWaste)
        return from == STable::kStock && to == STable::kWaste;
    return to < STable::kWaste && from != to;
}

MoveInterface* readRecycle(const Json::Value& in, int points) {
    int cardIndex = 0;
    // A recycle always turns a non-empty waste over: its card index is that waste's size - 1.
    if (!readIntIn(in, "c", 0, kCardCount - 1, cardIndex))
        return nullptr;
    auto move = new RecycleWasteMove();
    move->setCardIndex(cardIndex);
    move->setPointsGiven(points);
    return move;
}

MoveInterface* readCardMove(const Json::Value& in, int points) {
    int from = 0, to = 0, cardIndex = 0, count = 0;
    if (!readIntIn(in, "src", 0, STable::kPileCount - 1, from) || !readIntIn(in, "trg", 0, STable::kPileCount - 1, to) ||
        !readIntIn(in, "c", 0, kCardCount - 1, cardIndex) || !readInt(in, "count", count))
        return nullptr;
    if (!isPossibleRoute(from, to) || count != cardIndex + 1)
        return nullptr;
    // A draw turns one card, or three in draw-three play.
    if (from == STable::kStock && count > 3)
        return nullptr;
    const Json::Value* flipList = nullptr;
    if (!readArray(in, "flips", flipList))
        return nullptr;
    std::vector<SMove::SFlip> flips;
    flips.reserve(flipList->size());
    for (const Json::Value& element : *flipList) {
        SMove::SFlip flip;
        if (!JSONSerializer::json2flip(element, flip))
            return nullptr;
        flips.push_back(flip);
    }
    auto move = new SMove(from, cardIndex, to);
    move->setCount(count);
    move->setFlips(flips);
    move->setPointsGiven(points);
    return move;
}

// The short number saved as "dealNumber" when it deals the cards of code, the deal the game is
// counted by; 0 otherwise (none saved, not a number of a deal, or another deal's), so that the
// number shown can never name a deal other than the one counted. Reseeds rand().
uint64_t dealNumberOf(const Json::Value& in, const std::string& code) {
    const Json::Value* saved = member(in, "dealNumber");
    if (!saved || !saved->isUInt64() || code.empty())
        return 0;
    const uint64_t number = saved->asUInt64();
    STable replayed;
    return DealNumber::deal(number, replayed) && replayed.getDealCode() == code ? number : 0;
}

bool readTableMembers(const Json::Value& in, STable& table) {
    const Json::Value* decks = member(in, "decks");
    if (!decks || !decks->isArray() || decks->size() != STable::kPileCount)
        return false;
    for (int i = 0; i < STable::kPileCount; ++i)
        if (!JSONSerializer::json2deck((*decks)[i], *table.getDeck(i)))
            return false;
    if (!TableCheck::isConsistent(table))
        return false;

    const Json::Value* history = nullptr;
    if (!readArray(in, "history", history))
        return false;
    for (const Json::Value& element : *history) {
        MoveInterface* move = JSONSerializer::json2move(element);
        if (!move)
            return false;
        table.getHistory().push_back(move);
    }

    int64_t time = 0;
    int points = 0, earlier = 0, play = 0;
    if (!readTime(in, "time", time, JSONSerializer::kMaxTableTime) || !readInt(in, "points", points) ||
        points > kMaxPoints || !readIntIn(in, "earlierMoves", 0, std::numeric_limits<int>::max() / 2, earlier) ||
        !readIntIn(in, "play", 0, std::numeric_limits<int>::max(), play))
        return false;
    table.setTime(time);
    table.setPoints(points);
    table.setEarlierMoves(earlier);
    table.setPlayNumber(play);
    if (member(in, "allowedRecycles")) {
        int allowed = 0;
        if (!readInt(in, "allowedRecycles", allowed))
            return false;
        table.setAllowedRecycles(allowed);
    }
    const Json::Value* deal = member(in, "deal");
    if (deal && !deal->isString())
        return false;
    STable start;
    if (!HistoryCheck::undoesCleanly(table, &start))
        return false;
    if (deal)
        table.setDealCode(DealCode::normalised(deal->asString()));
    else if (earlier == 0)
        // A game saved before deals were numbered: its whole history leads back to the deal.
        table.setDealCode(DealCode::of(start));
    table.setDealNumber(dealNumberOf(in, table.getDealCode()));
    table.dropOldestMoves(JSONSerializer::kSavedHistory);
    return true;
}

} // namespace

void JSONSerializer::card2json(Card card, Json::Value& out) {
    out["c"] = static_cast<int>(card.value);
}

Card JSONSerializer::json2card(const Json::Value& in) {
    int value = 0;
    if (!in.isObject() || !readIntIn(in, "c", 0, kCardCount - 1, value))
        return Card(NO_CARD);
    return Card(static_cast<CardEnum>(value));
}

void JSONSerializer::deck2json(const Deck& deck, Json::Value& out) {
    out["open"] = deck.getOpenCardsCount();
    Json::Value& cards = out["cards"] = Json::Value(Json::arrayValue);
    const int n = deck.getCardsCount();
    for (int i = 0; i < n; ++i)
        card2json(deck.getCardAtUnchecked(i), cards.append(Json::Value(Json::objectValue)));
}

bool JSONSerializer::json2deck(const Json::Value& in, Deck& deck) {
    deck.clear();
    int open = 0;
    const Json::Value* cards = nullptr;
    if (!in.isObject() || !readInt(in, "open", open) || open > kCardCount || !readArray(in, "cards", cards) ||
        cards->size() > kCardCount)
        return false;
    for (const Json::Value& element : *cards) {
        const Card card = json2card(element);
        if (card.value == NO_CARD) {
            deck.clear();
            return false;
        }
        deck.addCard(card);
    }
    deck.setOpenCardsCount(open);
    return true;
}

void JSONSerializer::flip2json(const SMove::SFlip& flip, Json::Value& out) {
    out["i"] = flip.deckIndex;
    out["open"] = flip.openCount;
}

bool JSONSerializer::json2flip(const Json::Value& in, SMove::SFlip& flip) {
    int index = 0, open = 0;
    if (!in.isObject() || !readIntIn(in, "i", 0, STable::kPileCount - 1, index) || !readInt(in, "open", open) ||
        open > kCardCount)
        return false;
    flip.deckIndex = index;
    flip.openCount = open;
    return true;
}

void JSONSerializer::move2json(const MoveInterface* move, Json::Value& out) {
    out["points"] = move->getPointsGiven();
    out["c"] = move->getCardIndex();
    if (dynamic_cast<const RecycleWasteMove*>(move)) {
        out["r"] = 1;
        return;
    }
    out["r"] = 0;
    out["src"] = move->getFromDeckIndex();
    out["trg"] = move->getToDeckIndex();
    Json::Value& flips = out["flips"] = Json::Value(Json::arrayValue);
    const auto* cardMove = dynamic_cast<const SMove*>(move);
    out["count"] = cardMove ? cardMove->getCount() : 0;
    if (!cardMove)
        return;
    for (const SMove::SFlip& flip : cardMove->getFlips())
        flip2json(flip, flips.append(Json::Value(Json::objectValue)));
}

MoveInterface* JSONSerializer::json2move(const Json::Value& in) {
    int recycle = 0, points = 0;
    if (!in.isObject() || !readIntIn(in, "r", 0, 1, recycle) ||
        !readIntIn(in, "points", kMinMovePoints, kMaxMovePoints, points))
        return nullptr;
    return recycle ? readRecycle(in, points) : readCardMove(in, points);
}

void JSONSerializer::table2json(const STable* table, Json::Value& out) {
    Json::Value& decks = out["decks"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < STable::kPileCount; ++i)
        deck2json(*table->getDeck(i), decks.append(Json::Value(Json::objectValue)));
    Json::Value& history = out["history"] = Json::Value(Json::arrayValue);
    const STable::History& moves = table->getHistory();
    const size_t dropped = moves.size() > kSavedHistory ? moves.size() - kSavedHistory : 0;
    for (size_t i = dropped; i < moves.size(); ++i)
        move2json(moves[i], history.append(Json::Value(Json::objectValue)));
    out["earlierMoves"] = table->getEarlierMoves() + static_cast<int>(dropped);
    out["time"] = static_cast<double>(table->getTime());
    out["points"] = table->getPoints();
    out["allowedRecycles"] = table->getAllowedRecycles();
    out["deal"] = table->getDealCode();
    if (table->getDealNumber() != 0)
        out["dealNumber"] = Json::UInt64(table->getDealNumber());
    out["play"] = table->getPlayNumber();
}

STable* JSONSerializer::json2table(const Json::Value& in) {
    if (!in.isObject())
        return nullptr;
    auto table = std::make_unique<STable>();
    return readTableMembers(in, *table) ? table.release() : nullptr;
}

void JSONSerializer::stats2json(const Stats& stats, Json::Value& out) {
    out["gamesPlayed"] = stats.getGamesPlayed();
    out["bestMoves"] = stats.getBestMoves();
    out["gamesWon"] = stats.getGamesWon();
    out["timePlayedSec"] = static_cast<double>(stats.getTimePlayedSec());
    out["bestTime"] = static_cast<double>(stats.getBestTime());
    out["totalMoves"] = stats.getTotalMoves();
    out["bestPoints"] = stats.getBestPoints();
    out["strike"] = stats.getStrike();
    out["counted"] = stats.getLastCounted();
}

bool JSONSerializer::json2stats(const Json::Value& in, Stats& stats) {
    constexpr int kMax = std::numeric_limits<int>::max();
    int gamesPlayed = 0, bestMoves = 0, gamesWon = 0, totalMoves = 0, bestPoints = 0, strike = 0;
    int64_t timePlayed = 0, bestTime = 0;
    if (!in.isObject() || !readIntIn(in, "gamesPlayed", 0, kMax, gamesPlayed) ||
        !readIntIn(in, "bestMoves", 0, kMax, bestMoves) || !readIntIn(in, "gamesWon", 0, kMax, gamesWon) ||
        !readTime(in, "timePlayedSec", timePlayed) || !readTime(in, "bestTime", bestTime) ||
        !readIntIn(in, "totalMoves", 0, kMax, totalMoves) || !readIntIn(in, "bestPoints", 0, kMax, bestPoints) ||
        !readInt(in, "strike", strike))
        return false;
    const Json::Value* counted = member(in, "counted");
    if (counted && !counted->isString())
        return false;
    // Figures no sequence of finished games can produce: the record has been tampered with or
    // damaged, and showing it would show nonsense.
    const int gamesLost = gamesPlayed - gamesWon;
    if (timePlayed < 0 || bestTime < 0 || bestTime > timePlayed || gamesWon > gamesPlayed || bestMoves > totalMoves ||
        strike > gamesWon || strike < -gamesLost)
        return false;
    stats.setGamesPlayed(gamesPlayed);
    stats.setBestMoves(bestMoves);
    stats.setGamesWon(gamesWon);
    stats.setTimePlayedSec(timePlayed);
    stats.setBestTime(bestTime);
    stats.setTotalMoves(totalMoves);
    stats.setBestPoints(bestPoints);
    stats.setStrike(strike);
    stats.setLastCounted(counted ? counted->asString() : std::string());
    return true;
}
