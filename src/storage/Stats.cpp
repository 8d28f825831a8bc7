#include "storage/Stats.h"

#include "model/STable.h"

#include <algorithm>

void Stats::gameFinished(const STable& table) {
    const int moves = static_cast<int>(table.getHistory().size());
    gamesPlayed += 1;
    timePlayedSec += table.getTime();
    totalMoves += moves;
    if (table.isSolved())
        recordWin(moves, table.getTime(), table.getPoints());
    else
        // A loss after a run of wins first brings the streak back to 0.
        strike = std::min(strike - 1, 0);
}

void Stats::recordWin(int moves, int64_t time, int points) {
    gamesWon += 1;
    if (bestMoves == 0 || moves < bestMoves)
        bestMoves = moves;
    if (bestTime == 0 || time < bestTime)
        bestTime = time;
    if (points > bestPoints)
        bestPoints = points;
    strike = std::max(strike + 1, 0);
}

bool Stats::operator==(const Stats& other) const {
    return gamesPlayed == other.gamesPlayed && bestMoves == other.bestMoves && gamesWon == other.gamesWon &&
           timePlayedSec == other.timePlayedSec && bestTime == other.bestTime && totalMoves == other.totalMoves &&
           bestPoints == other.bestPoints && strike == other.strike;
}
