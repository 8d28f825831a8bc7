#include "storage/Stats.h"

#include "model/STable.h"

#include <algorithm>
#include <limits>

namespace {

// Counts stop at the largest int instead of wrapping round (a record loaded from a file may
// already be close to it).
int addClamped(int value, int delta) {
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void Stats::gameFinished(const STable& table) {
    const int moves = table.getMoveCount();
    gamesPlayed = addClamped(gamesPlayed, 1);
    // A clock set back while playing can leave a negative game time; it counts as none.
    const int64_t time = std::max<int64_t>(table.getTime(), 0);
    timePlayedSec += time;
    totalMoves = addClamped(totalMoves, moves);
    if (table.isSolved())
        recordWin(moves, time, table.getPoints());
    else
        // A loss after a run of wins first brings the streak back to 0.
        strike = std::min(addClamped(strike, -1), 0);
}

void Stats::recordWin(int moves, int64_t time, int points) {
    gamesWon = addClamped(gamesWon, 1);
    if (bestMoves == 0 || moves < bestMoves)
        bestMoves = moves;
    if (bestTime == 0 || time < bestTime)
        bestTime = time;
    if (points > bestPoints)
        bestPoints = points;
    strike = std::max(addClamped(strike, 1), 0);
}

bool Stats::operator==(const Stats& other) const {
    return gamesPlayed == other.gamesPlayed && bestMoves == other.bestMoves && gamesWon == other.gamesWon &&
           timePlayedSec == other.timePlayedSec && bestTime == other.bestTime && totalMoves == other.totalMoves &&
           bestPoints == other.bestPoints && strike == other.strike && lastCounted == other.lastCounted;
}
