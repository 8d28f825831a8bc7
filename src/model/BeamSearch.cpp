/*
 * Plays each move of each position in the current row in place, together with the safe moves that
 * follow, scores the result and undoes it, so a successor is at first only a small candidate. The
 * candidates then lose those already in the set of met positions, and the best of the rest are
 * rebuilt from their parents as the next row, which is swapped in. Records link each kept move to
 * the one before it and outlive the rows, so a won line can be read back from its end. The move
 * lists are scratch buffers shared by these steps, cleared before each use.
 */
#include "model/BeamSearch.h"

#include <algorithm>

namespace {

// The clock and the cancel flag are looked at once per this many moves tried.
constexpr int64_t kCheckInterval = 256;

// No line needs more moves than this; a beam that gets this far has gone round in circles.
constexpr int kMaxDepth = 600;

// Spreads a position's key and the beam's seed over a word that orders positions of the same
// distance.
uint32_t mixTie(uint64_t x) {
    // The shifts fold the upper half into the lower one, since only the low 32 bits are returned.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<uint32_t>(x);
}

// The cards of column c from first up that lie on a lower card of their own suit, lowest
// holding the lowest rank of each suit below first; lowest ends holding it for the column.
int countBlocked(const SearchPosition& position, int c, int first, int lowest[4]) {
    int blocked = 0;
    for (int i = first; i < position.columnCount(c); ++i) {
        const int card = position.columnCard(c, i);
        const int suit = card / 13;
        const int rank = card % 13;
        // The entries start at 13, above every rank, so the first card of a suit never counts.
        // Ranks 5, 2, 7 of one suit, from the bottom up, give 1: 5 and 2 each become the lowest,
        // then 7 lies above the 2.
        if (lowest[suit] < rank)
            ++blocked;
        else
            lowest[suit] = rank;
    }
    return blocked;
}

} // namespace

BeamSearch::BeamSearch(const SearchPosition& root, const Settings& settings, size_t maxMemoryBytes)
    : root(root), settings(settings), seen(maxMemoryBytes / 4), maxBytes(maxMemoryBytes) {
    this->settings.width = std::max(1, std::min(settings.width, widestFor(maxMemoryBytes)));
    this->root.setNarrow(false);
}

int BeamSearch::widestFor(size_t maxMemoryBytes) {
    // The two rows of kept positions take at most a quarter of the memory.
    const size_t widest = maxMemoryBytes / 4 / (2 * sizeof(Node));
    // At least one position is kept however small the memory, and the cap of 1 << 24 keeps the
    // cast within int. With nodes of 256 bytes, 64 MiB would give 16 MiB / 512 = 32768 positions.
    return static_cast<int>(std::min<size_t>(std::max<size_t>(widest, 1), 1 << 24));
}

int32_t BeamSearch::outsideDistance(const SearchPosition& position, const Weights& w) {
    int home = 0;
    for (int s = 0; s < 4; ++s)
        home += position.builtCount(s);
    int32_t d = w.away * (52 - home);
    const int talon = position.talonCount();
    d += w.talon * talon;
    if (position.isDrawThree())
        d += w.unreached * (talon - __builtin_popcountll(position.reachableTalon()));
    return d;
}

int32_t BeamSearch::columnOutline(const SearchPosition& position, int c, const Weights& w) {
    if (position.columnCount(c) == 0)
        return -w.empty;
    const int dn = position.columnDown(c);
    // The second term charges each face-down card for those above it: 0 + 1 + ... + (dn - 1). With
    // down 6 and downDeep 1, three such cards cost 18 + 3 = 21. The product is even before the
    // division, so nothing is rounded away.
    return w.down * dn + w.downDeep * dn * (dn - 1) / 2;
}

int32_t BeamSearch::distance(const SearchPosition& position, const Weights& w) {
    int32_t d = outsideDistance(position, w);
    for (int c = 0; c < 7; ++c) {
        d += columnOutline(position, c, w);
        if (position.columnCount(c) == 0)
            continue;
        int lowest[4] = {13, 13, 13, 13};
        d += w.blocked * countBlocked(position, c, 0, lowest);
    }
    return d;
}

void BeamSearch::ColumnShares::measure(const SearchPosition& position) {
    for (int c = 0; c < 7; ++c) {
        const int n = position.columnCount(c);
        count[c] = static_cast<uint8_t>(n);
        int blocked = 0;
        uint8_t* low = lowest[c];
        low[0] = low[1] = low[2] = low[3] = 13;
        for (int i = 0; i < n; ++i) {
            // Written before card i is looked at, so entry i covers exactly the cards below it,
            // and a full column needs n + 1 entries. Ranks 5, 2, 7 of one suit give 0, 0, 0, 1.
            blockedBelow[c][i] = static_cast<uint8_t>(blocked);
            const int card = position.columnCard(c, i);
            const int suit = card / 13;
            const int rank = card % 13;
            if (low[suit] < rank)
                ++blocked;
            else
                low[suit] = static_cast<uint8_t>(rank);
        }
        blockedBelow[c][n] = static_cast<uint8_t>(blocked);
    }
}

int32_t BeamSearch::ColumnShares::distanceOf(const SearchPosition& position, const Weights& w) const {
    int32_t d = outsideDistance(position, w);
    for (int c = 0; c < 7; ++c) {
        const int n = position.columnCount(c);
        d += columnOutline(position, c, w);
        if (n == 0)
            continue;
        // A column that is no longer than before is a prefix of the measured one, so its count is
        // already in the table.
        if (n <= count[c]) {
            d += w.blocked * blockedBelow[c][n];
            continue;
        }
        // Only the cards laid on top are counted, going on from the measured lowest ranks. They
        // are copied because the count changes them, and the next successor of the same position
        // needs them as measured.
        int low[4] = {lowest[c][0], lowest[c][1], lowest[c][2], lowest[c][3]};
        d += w.blocked * (blockedBelow[c][count[c]] + countBlocked(position, c, count[c], low));
    }
    return d;
}

int32_t BeamSearch::remember(int32_t record, const Move& move, const std::vector<Move>& safeMoves) {
    // The move hangs on the given record and each safe move on the record just before it. With 10
    // records held, a move and two safe moves go to places 10, 11 and 12, and 12 is returned.
    records.push_back(Record {record, move});
    for (const Move& m : safeMoves)
        records.push_back(Record {static_cast<int32_t>(records.size() - 1), m});
    return static_cast<int32_t>(records.size() - 1);
}

void BeamSearch::writeLine(int32_t record, std::vector<Move>& line) const {
    const size_t first = line.size();
    // A parent of -1 marks the start of the game and ends the walk. Only the part appended here is
    // reversed, so moves already in line stay where they are.
    for (int32_t r = record; r >= 0; r = records[static_cast<size_t>(r)].parent)
        line.push_back(records[static_cast<size_t>(r)].move);
    std::reverse(line.begin() + static_cast<std::ptrdiff_t>(first), line.end());
}

bool BeamSearch::limitReached(const Limits& limits, int64_t nodesEnd) const {
    return nodesTried >= nodesEnd || limits.cancelled->load(std::memory_order_relaxed)
           || Clock::now() >= limits.deadline;
}

size_t BeamSearch::bytesHeld() const {
    return seen.bytes() + (beam.capacity() + next.capacity()) * sizeof(Node)
           + candidates.capacity() * sizeof(Candidate) + ranked.capacity() * sizeof(Ranked) + records.capacity() * sizeof(Record);
}

// Takes the set's present size out of the total and puts its own peak in, while the vectors count
// by their present capacity.
void BeamSearch::notePeak() { peak = std::max(peak, bytesHeld() - seen.bytes() + seen.peakBytes()); }

void BeamSearch::dropKnown() {
    // The buckets of a few candidates ahead are asked for first, so that the memory fetches
    // them side by side rather than one after another.
    constexpr size_t kAhead = 8;
    const size_t n = candidates.size();
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) {
            const Candidate& ahead = candidates[k + kAhead];
            seen.prefetch(ahead.key);
            if (ahead.need != SearchPosition::kNoNeed)
                seen.prefetch(ahead.plainKey);
        }
        const Candidate& c = candidates[k];
        // Equal candidates within this row both pass, because nothing is inserted until the beam
        // chooses. The survivors move forward in place and keep their order, on which the tie by
        // index rests.
        if (seen.contains(c.key) || (c.need != SearchPosition::kNoNeed && seen.contains(c.plainKey)))
            continue;
        candidates[kept++] = c;
    }
    candidates.resize(kept);
}

bool BeamSearch::choose() {
    const size_t width = static_cast<size_t>(settings.width);
    ranked.clear();
    for (size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& c = candidates[k];
        // Flipping the sign bit lets an unsigned comparison order signed scores: -1 becomes
        // 0x7fffffff and 0 becomes 0x80000000, so the nearer position still comes first.
        const uint64_t score = static_cast<uint32_t>(c.score) ^ 0x80000000u; // the order of the signed score
        ranked.push_back(Ranked {score << 32 | c.tie, static_cast<uint32_t>(k)});
    }
    // The best ones in batches of a few more than the width, as many are met by two parents.
    next.clear();
    for (size_t begin = 0; begin < ranked.size() && next.size() < width;) {
        // A width of 256 first takes 320 candidates; if 100 of them are known, 220 are kept and
        // the next batch is 36 + 64 = 100. A batch holds at least one candidate, so the loop moves
        // on. Partitioning before the sort means only the batch itself has to be ordered.
        const size_t end = std::min(ranked.size(), begin + width - next.size() + width / 4);
        if (end < ranked.size())
            std::nth_element(ranked.begin() + static_cast<std::ptrdiff_t>(begin),
                             ranked.begin() + static_cast<std::ptrdiff_t>(end), ranked.end());
        std::sort(ranked.begin() + static_cast<std::ptrdiff_t>(begin), ranked.begin() + static_cast<std::ptrdiff_t>(end));
        for (size_t k = begin; k < end && next.size() < width; ++k) {
            const Candidate& c = candidates[ranked[k].index];
            // Only chosen positions enter the set, so one that misses the width now may still be
            // kept if a later row meets it again.
            const TranspositionSet::Outcome outcome = seen.insert(c.key);
            if (outcome == TranspositionSet::Outcome::Known)
                continue;
            if (outcome == TranspositionSet::Outcome::Full)
                return false;
            const Node& parent = beam[c.parent];
            // The parent lies in the other row, so growing this one cannot move it. The record 0
            // is a placeholder until the moves have been replayed and recorded.
            next.push_back(Node {parent.position, 0, c.need});
            Node& child = next.back();
            Move move = c.move;
            child.position.play(move);
            safe.clear();
            child.position.playSafeMoves(safe);
            child.record = remember(parent.record, move, safe);
        }
        begin = end;
    }
    notePeak();
    return bytesHeld() < maxBytes;
}

BeamSearch::Outcome BeamSearch::run(const Limits& limits, std::vector<Move>& line) {
    const int64_t nodesEnd = nodesTried + limits.maxNodes;
    const size_t width = static_cast<size_t>(settings.width);
    beam.clear();
    beam.reserve(width);
    next.reserve(width);
    records.clear();
    beam.push_back(Node {root, -1, SearchPosition::kNoNeed});
    safe.clear();
    beam.back().position.playSafeMoves(safe);
    // The first root record gets parent -1. Without safe moves there are no records, and the
    // root's own record is -1 too.
    for (const Move& m : safe)
        records.push_back(Record {static_cast<int32_t>(records.size()) - 1, m});
    beam.back().record = static_cast<int32_t>(records.size()) - 1;
    if (beam.back().position.isWon()) {
        writeLine(beam.back().record, line);
        return Outcome::Won;
    }
    (void)seen.insert(beam.back().position.key());
    int64_t sinceCheck = kCheckInterval - 1; // the first move looks at the limits
    for (int depth = 0; depth < kMaxDepth && !beam.empty(); ++depth) {
        candidates.clear();
        for (size_t i = 0; i < beam.size(); ++i) {
            // A reference, not a copy: every move tried must be undone before the next one, and
            // choose later copies the children from this same position.
            SearchPosition& position = beam[i].position;
            shares.measure(position);
            moves.clear();
            position.listMoves(moves, beam[i].need);
            for (const Move& listed : moves) {
                if (++sinceCheck >= kCheckInterval) {
                    sinceCheck = 0;
                    if (limitReached(limits, nodesEnd))
                        return Outcome::Stopped;
                }
                Move move = listed;
                position.play(move);
                ++nodesTried;
                safe.clear();
                const int safeCount = position.playSafeMoves(safe);
                const int need = position.needAfter(move, safeCount > 0);
                if (position.isWon()) {
                    // The winning move has no record yet, so it and its safe moves are appended by
                    // hand after the recorded ones.
                    writeLine(beam[i].record, line);
                    line.push_back(move);
                    line.insert(line.end(), safe.begin(), safe.end());
                    return Outcome::Won;
                }
                bool alive = true;
                if (need != SearchPosition::kNoNeed) {
                    probe.clear();
                    // A needed move that cannot be played makes a dead end, dropped here so that
                    // it takes no place in the beam.
                    position.listMoves(probe, need);
                    alive = !probe.empty();
                }
                if (alive) {
                    const uint64_t plainKey = position.key();
                    const uint64_t key = SearchPosition::withNeed(plainKey, need);
                    // The score has to be taken while the move is still played, against the shares
                    // measured before it.
                    candidates.push_back(Candidate {shares.distanceOf(position, settings.weights),
                                                    mixTie(key ^ settings.seed), static_cast<uint32_t>(i),
                                                    static_cast<int16_t>(need), listed, key, plainKey});
                }
                // Undone newest first, the safe moves before the move they followed.
                for (size_t k = safe.size(); k > 0; --k)
                    position.undo(safe[k - 1]);
                position.undo(move);
            }
        }
        dropKnown();
        if (!choose())
            return Outcome::Stopped;
        // Swapping keeps the capacity of both rows; choose empties the old one before filling it.
        beam.swap(next);
    }
    return Outcome::DiedOut;
}
