/*
 * Runs the autoplay tool as a child process, kills it at a known point and checks what the data
 * directory then holds. ToolProcess forks the tool and reads its output through a pipe; a test
 * waits for the line that tells how many hints were played, so the kill follows an event and not a
 * delay, and reaps the child before it looks at the files or starts another copy. The middle test
 * needs no child: it plants files and launches the game in its own process.
 */
#include "e2e_fixture.h"

#include "storage/storage_fixture.h"

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using e2e::GameTest;

namespace {

// A running copy of the autoplay tool with its output on a pipe.
class ToolProcess {
public:
    explicit ToolProcess(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            // The tool carries no suppressions for the graphics drivers' own leaks.
            const char* asan = std::getenv("ASAN_OPTIONS");
            ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv{const_cast<char*>(QM_AUTOPLAY)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(QM_AUTOPLAY, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's write end is closed by now; left open, it would keep fgets from ever seeing
        // the end of the output.
        output = ::fdopen(out[0], "r");
    }
    // The pipe goes first: a child that still writes then fails instead of blocking on a full pipe
    // while this process waits for it.
    ~ToolProcess() {
        if (output)
            std::fclose(output);
        if (pid > 0 && !reaped)
            wait();
    }
    // The next output line that starts with prefix (without it), or empty at the end.
    std::string lineStartingWith(const std::string& prefix) {
        // A line over 511 characters arrives in pieces, and the prefix is looked for in each.
        // Lines that do not match are used up and gone for later calls; the text returned keeps
        // its line feed.
        char buffer[512];
        while (output && std::fgets(buffer, sizeof buffer, output)) {
            std::string line(buffer);
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        }
        return {};
    }
    // Needs a started child: with pid still -1 the signal would go to every process this one may
    // signal.
    void kill() { ::kill(pid, SIGKILL); }
    // Gives the raw status, to be read with WIFSIGNALED and the like, and marks the child as
    // reaped so that the destructor does not wait again.
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        reaped = true;
        return status;
    }
    pid_t pid = -1;

private:
    FILE* output = nullptr;
    bool reaped = false;
};

} // namespace

TEST_F(GameTest, KilledMidGameTheGameComesBackToTheSameTable) {
    std::string stopped;
    {
        ToolProcess first({"--data", dir, "--shots", dir + "shots", "--stop-after", "9"});
        ASSERT_GT(first.pid, 0);
        stopped = first.lineStartingWith("stopped after 9 hints: ");
        ASSERT_FALSE(stopped.empty()) << "the tool did not reach its ninth hint";
        first.kill();
        const int status = first.wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ToolProcess second({"--data", dir, "--report"});
    const std::string relaunched = second.lineStartingWith("moves ");
    // The first line's rest already begins with "moves ", which the second search cut off, so it
    // is put back before comparing. Both texts still end in their line feed.
    EXPECT_EQ("moves " + relaunched, stopped) << "same moves, score and time as the last save";
    EXPECT_EQ(second.wait(), 0);
}

TEST_F(GameTest, AKilledPictureStoreLeavesNoTemporaryForTheNextLaunch) {
    const std::string leftover = dir + "1700000000000temp_game_bg.png.tmp-a1B2c3";
    const std::string picture = dir + "1700000000000temp_game_bg.png";
    testplay::writeWhole(leftover, "half a picture");
    testplay::writeWhole(picture, "the chosen one");
    launch();
    EXPECT_FALSE(fileExists("1700000000000temp_game_bg.png.tmp-a1B2c3"));
    EXPECT_TRUE(fileExists("1700000000000temp_game_bg.png")) << "a stored picture stays";
}

TEST_F(GameTest, AGivenDataDirectoryIsTheOnlyOneMade) {
    // A home of its own, so that the default place would show up there.
    const std::string home = dir + "home";
    ASSERT_TRUE(engine::FileService::makeDirectories(home));
    const char* oldHome = std::getenv("HOME");
    // Copied at once, since a later setenv may invalidate what getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    {
        ToolProcess game({"--data", dir + "elsewhere", "--stop-after", "1"});
        ASSERT_GT(game.pid, 0);
        EXPECT_FALSE(game.lineStartingWith("stopped after 1 hints: ").empty());
        game.kill();
        game.wait();
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_TRUE(fileExists("elsewhere/tbl.dc"));
    EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/quillmere")) << "nothing made in the default place";
    EXPECT_FALSE(std::filesystem::exists(home + "/.local")) << "not even its parents";
}
