// A save interrupted by SIGKILL at random moments must always leave a table file that loads
// and equals one of the states that were saved. Real child processes do the saving.

#include "storage/JSONStorage.h"

#include "model/STable.h"
#include "storage/JSONSerializer.h"
#include "storage/game_play.h"
#include "storage/storage_fixture.h"

#include <json/writer.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr int kStates = 500;
constexpr int kKills = 200;

// The growing game: state k is the deal of gameSeed after k random moves, with time k s.
// Calls visit(k, table) for k = 0 ... kStates - 1 until visit returns false.
void growGame(unsigned gameSeed, const std::function<bool(int, const STable&)>& visit) {
    std::srand(gameSeed);
    STable table;
    std::mt19937 rng(gameSeed);
    for (int k = 0; k < kStates; ++k) {
        if (k > 0)
            testplay::playRandomMoves(table, rng, 1);
        table.setTime(k * 1000 + 17);
        if (!visit(k, table))
            return;
    }
}

std::string savedText(const STable& table) {
    Json::Value value;
    JSONSerializer::table2json(&table, value);
    Json::FastWriter writer;
    return writer.write(value);
}

// The child: replays the game up to state `from`, says so through the pipe, then saves state
// after state (starting over at the end) until it is killed.
[[noreturn]] void saveUntilKilled(unsigned gameSeed, int from, int readyFd) {
    bool told = false;
    for (;;) {
        growGame(gameSeed, [&](int k, const STable& table) {
            if (k < from)
                return true;
            if (!told) {
                const char byte = 1;
                told = ::write(readyFd, &byte, 1) == 1;
            }
            JSONStorage::saveTable(&table);
            return true;
        });
        from = 0;
    }
}

class KillTest : public testplay::StorageDirTest {};

} // namespace

TEST_F(KillTest, TableFileSurvivesSigkillDuringSaves) {
    const char* env = std::getenv("QUILLMERE_TEST_SEED");
    const unsigned seed =
        env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10))
            : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with QUILLMERE_TEST_SEED)");
    const unsigned gameSeed = seed % 1000 + 1;

    std::unordered_map<std::string, int> states;
    growGame(gameSeed, [&](int k, const STable& table) {
        states.emplace(savedText(table), k);
        return true;
    });
    ASSERT_EQ(states.size(), static_cast<size_t>(kStates));
    // State 0 is on disk before the first child starts.
    growGame(gameSeed, [](int, const STable& table) {
        JSONStorage::saveTable(&table);
        return false;
    });

    std::mt19937 rng(seed);
    int survived = 0, interruptedWrites = 0, next = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveUntilKilled(gameSeed, next, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving child did not start";
        ::close(ready[0]);
        ::usleep(rng() % 3000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

        const std::string text = testplay::readWhole(dir + "tbl.dc");
        const auto found = states.find(text);
        ASSERT_NE(found, states.end()) << "kill " << kill << ": the table file is no saved state";
        std::unique_ptr<STable> loaded(JSONStorage::tableFromText(text));
        ASSERT_NE(loaded, nullptr) << "kill " << kill;
        EXPECT_EQ(savedText(*loaded), text) << "kill " << kill;
        ++survived;
        next = (found->second + 1) % kStates;

        // A kill in the middle of a write leaves its temporary file behind, never a damaged table file.
        for (const std::string& name : files())
            if (name != "tbl.dc") {
                ++interruptedWrites;
                ::unlink((dir + name).c_str());
            }
    }
    EXPECT_EQ(survived, kKills);
    std::printf("[ kills ] %d kills survived, %d of them in the middle of a write\n", survived, interruptedWrites);
}
