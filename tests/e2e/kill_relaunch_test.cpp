#include "e2e_fixture.h"

#include <csignal>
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
        output = ::fdopen(out[0], "r");
    }
    ~ToolProcess() {
        if (output)
            std::fclose(output);
        if (pid > 0 && !reaped)
            wait();
    }
    // The next output line that starts with prefix (without it), or empty at the end.
    std::string lineStartingWith(const std::string& prefix) {
        char buffer[512];
        while (output && std::fgets(buffer, sizeof buffer, output)) {
            std::string line(buffer);
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        }
        return {};
    }
    void kill() { ::kill(pid, SIGKILL); }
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
    EXPECT_EQ("moves " + relaunched, stopped) << "same moves, score and time as the last save";
    EXPECT_EQ(second.wait(), 0);
}
