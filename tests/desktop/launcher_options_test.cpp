// The launcher's command line, through the real start script and a real virtual machine.

#include "desktop/DesktopGame.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

namespace {

using desktoptest::run;

// The launcher's exit status and its output for a command line (no window is opened: every
// case ends before the game starts).
struct Result {
    int status;
    // Standard output and standard error together, with the final line break kept because the
    // status marker is printed after it.
    std::string output;
};

// The arguments go into the shell command as they are, so a caller quotes paths itself, and ''
// reaches the launcher as an empty argument.
Result launch(const std::string& arguments) {
    const std::string out = run("SDL_VIDEODRIVER=offscreen '" + std::string(QM_BUILD_DIR) + "/quillmere' " + arguments +
                                " 2>&1; echo \"status=$?\"");
    // The search runs from the end because the marker is printed last: the same word in the
    // launcher's own output is not taken for it.
    const size_t at = out.rfind("status=");
    // Seven is the length of "status=". For "ab\nstatus=2" the marker is at 3, so the number is
    // read from 10 and the output is "ab\n".
    return {std::stoi(out.substr(at + 7)), out.substr(0, at)};
}

TEST(LauncherOptions, ACommandLineItCannotReadEndsWithItsUsage) {
    struct Case { std::string arguments, says; };
    // Sizes fail in two ways: 320x320 and 319x900 can be read but miss one of the two minimums,
    // while 0x600 and 99999x600 get the same answer as text that is no size at all. Each text is
    // searched for within the output, so the start of a message is enough.
    const Case cases[] = {
        {"--size", "--size needs a value"},
        {"--size 100x100", "--size 100x100 is too small for the game's texts to be readable: the smallest window is 320x560"},
        {"--size 320x320", "--size 320x320 is too small"},
        {"--size 319x900", "--size 319x900 is too small"},
        {"--size 0x600", "--size takes WIDTHxHEIGHT, at least 320x560"},
        {"--size 800", "--size takes WIDTHxHEIGHT"},
        {"--size 800x600x2", "--size takes WIDTHxHEIGHT"},
        {"--size axb", "--size takes WIDTHxHEIGHT"},
        {"--size 99999x600", "--size takes WIDTHxHEIGHT"},
        {"--data ''", "--data needs a directory"},
        {"--fullscreen", "unknown option --fullscreen"},
    };
    for (const Case& c : cases) {
        const Result r = launch(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find("usage: quillmere"), std::string::npos) << r.output;
    }
}

TEST(LauncherOptions, HelpPrintsTheUsage) {
    const Result r = launch("--help");
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so a warning printed beside the usage would fail the test too.
    EXPECT_EQ(r.output, "usage: quillmere [--landscape] [--size WIDTHxHEIGHT] [--data DIRECTORY] [--resources DIRECTORY]\n");
}

TEST(LauncherOptions, MissingResourcesOrAnUnwritableDataDirectoryStopTheStart) {
    testsupport::ScratchDirectory scratch("desktop");
    Result r = launch("--data '" + scratch.path() + "/data' --resources '" + scratch.path() + "/none'");
    // Status 1 stands for a start that failed, apart from status 2 for a command line that cannot
    // be read.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("no resources in"), std::string::npos) << r.output;
    run("touch '" + scratch.path() + "/file'");
    // A regular file stands where a parent directory is needed, so creating the path fails even
    // for root, whom permission bits would not stop.
    r = launch("--data '" + scratch.path() + "/file/data'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot create the data directory"), std::string::npos) << r.output;
}

} // namespace
