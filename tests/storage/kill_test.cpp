// A save interrupted by SIGKILL at random moments must always leave a table file that loads
// and equals one of the states that were saved. Real child processes do the saving.

#include "storage/JSONStorage.h"

#include "engine/image/Image.h"
#include "engine/settings/SettingsText.h"
#include "engine/settings/UserSettings.h"
#include "services/PickedPicture.h"

#include "model/STable.h"
#include "storage/JSONSerializer.h"
#include "storage/game_play.h"
#include "storage/storage_fixture.h"

#include <json/value.h>
#include <json/writer.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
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

// Tells the parent through the pipe that the child is at work (once).
void sayReady(int readyFd, bool& told) {
    const char byte = 1;
    if (!told)
        told = ::write(readyFd, &byte, 1) == 1;
}

// The child: replays the game up to state `from`, says so through the pipe, then saves state
// after state (starting over at the end) until it is killed.
[[noreturn]] void saveUntilKilled(unsigned gameSeed, int from, int readyFd) {
    bool told = false;
    for (;;) {
        growGame(gameSeed, [&](int k, const STable& table) {
            if (k < from)
                return true;
            sayReady(readyFd, told);
            // A save that fails ends the child's game; the parent then finds no newer state.
            return JSONStorage::saveTable(&table);
        });
        from = 0;
    }
}

// Runs work(readyFd) in a child process, waits until it says it is at work, lets it run for a
// random moment of up to 3 ms and kills it with SIGKILL.
void runAndKill(std::mt19937& rng, const std::function<void(int)>& work, int kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        work(ready[1]);
        std::_Exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child did not start";
    ::close(ready[0]);
    ::usleep(rng() % 3000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;
}

unsigned testSeed() {
    const char* env = std::getenv("QUILLMERE_TEST_SEED");
    return env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10))
               : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

class KillTest : public testplay::StorageDirTest {};

} // namespace

TEST_F(KillTest, TableFileSurvivesSigkillDuringSaves) {
    const unsigned seed = testSeed();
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
        EXPECT_TRUE(JSONStorage::saveTable(&table));
        return false;
    });

    std::mt19937 rng(seed);
    int survived = 0, interruptedWrites = 0, next = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        runAndKill(
            rng, [&](int readyFd) { saveUntilKilled(gameSeed, next, readyFd); }, kill);
        if (HasFatalFailure())
            return;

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

TEST_F(KillTest, SettingsFileSurvivesSigkillDuringFlushes) {
    const unsigned seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with QUILLMERE_TEST_SEED)");
    std::mt19937 rng(seed);
    engine::UserSettings& settings = engine::UserSettings::instance();
    settings.reload();
    settings.setInt("launch_count", 0);
    ASSERT_TRUE(settings.flush());
    int last = 0;
    for (int kill = 0; kill < kKills / 2; ++kill) {
        runAndKill(
            rng,
            [last](int readyFd) {
                engine::UserSettings& mine = engine::UserSettings::instance();
                bool told = false;
                for (int k = last + 1;; ++k) {
                    mine.setInt("launch_count", k);
                    // Values of changing length, so that a torn write would show.
                    mine.setString("user_custom_gamebackground", std::string(static_cast<size_t>(k % 97), 'p'));
                    mine.flush();
                    sayReady(readyFd, told);
                }
            },
            kill);
        if (HasFatalFailure())
            return;
        Json::Value values;
        ASSERT_TRUE(engine::SettingsText::parse(testplay::readWhole(settings.filePath()), values)) << "kill " << kill;
        const int count = values.get("launch_count", -1).asInt();
        ASSERT_GE(count, last) << "kill " << kill;
        last = count;
        // Loading clears the temporary file a kill in the middle of a flush left.
        settings.reload();
        EXPECT_EQ(settings.getInt("launch_count", -1), count);
        EXPECT_EQ(files(), std::vector<std::string>{"UserSettings.json"}) << "kill " << kill;
    }
}

TEST_F(KillTest, PickedPictureSurvivesSigkillWhileBeingStored) {
    const unsigned seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with QUILLMERE_TEST_SEED)");
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(rng());
    engine::Image noise;
    ASSERT_TRUE(noise.assign(256, 256, std::move(rgba)));
    std::string png;
    ASSERT_TRUE(noise.encodePng(png));
    const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
    int temporariesSeen = 0;
    for (int kill = 0; kill < kKills / 2; ++kill) {
        runAndKill(
            rng,
            [&](int readyFd) {
                bool told = false;
                for (;;) {
                    // As the customisation screen does: store, record the choice, drop the rest.
                    const std::string path = PickedPicture::store(bytes, png.size());
                    PickedPicture::removeAllBut(path);
                    sayReady(readyFd, told);
                }
            },
            kill);
        if (HasFatalFailure())
            return;
        // A picture under its final name is always whole; a kill mid-write leaves a temporary.
        for (const std::string& name : files()) {
            if (name.find(".tmp-") != std::string::npos) {
                ++temporariesSeen;
                continue;
            }
            engine::Image loaded;
            ASSERT_TRUE(loaded.loadFile(dir + name)) << "kill " << kill << ": " << name;
            EXPECT_EQ(loaded.width(), 256);
        }
    }
    // The next store clears what the killed ones left behind.
    const std::string path = PickedPicture::store(bytes, png.size());
    PickedPicture::removeAllBut(path);
    EXPECT_EQ(files().size(), 1u);
    std::printf("[ kills ] %d kills while storing pictures, %d temporaries left behind and removed\n", kKills / 2,
                temporariesSeen);
}
