#pragma once

#include <cstdint>
#include <string>

class STable;

// The lifetime record of finished games for one draw mode: counts, totals, best results and
// the streak. A new record is all zeros; gameFinished folds one finished game into it.
class Stats {
public:
    // A record with every field 0.
    Stats() = default;

    // Counts the game on table as finished: won when the table is solved, abandoned otherwise.
    // Its move count is the number of moves in the history, its time and score the table's.
    void gameFinished(const STable& table);

    // Games finished, won or abandoned.
    int getGamesPlayed() const { return gamesPlayed; }
    void setGamesPlayed(int value) { gamesPlayed = value; }

    // Fewest moves in a won game; 0 while no game was won.
    int getBestMoves() const { return bestMoves; }
    void setBestMoves(int value) { bestMoves = value; }

    // Games won.
    int getGamesWon() const { return gamesWon; }
    void setGamesWon(int value) { gamesWon = value; }

    // Total playing time of all finished games, in milliseconds (not seconds).
    int64_t getTimePlayedSec() const { return timePlayedSec; }
    void setTimePlayedSec(int64_t value) { timePlayedSec = value; }

    // Shortest time of a won game in milliseconds; 0 while no game was won.
    int64_t getBestTime() const { return bestTime; }
    void setBestTime(int64_t value) { bestTime = value; }

    // Moves made in all finished games.
    int getTotalMoves() const { return totalMoves; }
    void setTotalMoves(int value) { totalMoves = value; }

    // Highest score of a won game.
    int getBestPoints() const { return bestPoints; }
    void setBestPoints(int value) { bestPoints = value; }

    // The streak: wins in a row when positive, losses in a row when negative.
    int getStrike() const { return strike; }
    void setStrike(int value) { strike = value; }

    // The play that was counted last into this record (StatsRecorder's key of the game),
    // empty when none was or the record comes from a game that did not keep it. It makes the
    // count of a finished game happen once, however often it is tried.
    const std::string& getLastCounted() const { return lastCounted; }
    void setLastCounted(const std::string& key) { lastCounted = key; }

    // Whether every field equals other's.
    bool operator==(const Stats& other) const;
    bool operator!=(const Stats& other) const { return !(*this == other); }

private:
    // Folds in a won game with its move count, time and score.
    void recordWin(int moves, int64_t time, int points);

    int gamesPlayed = 0;
    int bestMoves = 0;
    int gamesWon = 0;
    int64_t timePlayedSec = 0;
    int64_t bestTime = 0;
    int totalMoves = 0;
    int bestPoints = 0;
    int strike = 0;
    std::string lastCounted;
};
