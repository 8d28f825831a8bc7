// The README's play command on a machine without a display.

#include "desktop/DesktopGame.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using desktoptest::run;

TEST(PlayCommand, WithoutADisplaySaysSoInOneLineAndRunsTheAutoplay) {
    testsupport::ScratchDirectory scratch("play");
    ASSERT_TRUE(scratch.ok());
    const std::string shots = scratch.file("shots");
    // As a player runs it: no resource folder named in the environment either.
    const std::string out = run("env -u DISPLAY -u WAYLAND_DISPLAY -u QUILLMERE_RESOURCE_DIR QM_AUTOPLAY_DIR='" + shots +
                                "' '" QM_SOURCE_DIR "/scripts/play.sh' 2>&1; echo \"status=$?\"");
    // env passes on the exit status of the script, so this is the play command's own result.
    EXPECT_NE(out.find("status=0"), std::string::npos) << out;
    // The leading line break means that the result starts a line of its own and is not the first
    // line of the output.
    EXPECT_NE(out.find("\nwon: "), std::string::npos) << out;
    // With 0 as its last start position, rfind can match only at the very beginning: it returns 0
    // if the output starts with the notice, and npos otherwise.
    EXPECT_EQ(out.rfind("play: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window: running the headless "
                        "autoplay instead\n",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find("play: the autoplay's screenshots are in " + shots + "\n"), std::string::npos) << out;
    int pictures = 0;
    // The iterator throws if the directory does not exist, so the autoplay has to have made it
    // even before a picture is counted.
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        pictures += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_GT(pictures, 0);
}

// A display named but not there (a stale DISPLAY over ssh): one line, a status of its own, and
// the play command goes on as without a display.
TEST(PlayCommand, AnUnreachableDisplayEndsTheLauncherInOneLineAndThePlayCommandRunsTheAutoplay) {
    testsupport::ScratchDirectory scratch("play-unreachable");
    ASSERT_TRUE(scratch.ok());
    // The SDL variables are removed so that a driver chosen in the test machine's environment
    // cannot spare the launcher the display. The trailing space separates this prefix from the
    // command or assignment appended to it.
    const std::string unreachable = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u QUILLMERE_RESOURCE_DIR "
                                    "DISPLAY=:4099 ";
    // A launcher that hangs is ended after 30 seconds, and timeout then reports a status of its
    // own, which fails the comparison below.
    const std::string launcher = run(unreachable + "timeout 30 '" QM_BUILD_DIR "/quillmere' --data '" +
                                     scratch.file("data") + "' 2>&1; echo \"status=$?\"");
    // Comparing the whole output proves that there is just one line before the status. Status 3
    // differs from the 1 of a failed start and the 2 of an unreadable command line.
    EXPECT_EQ(launcher, "window: the display :4099 cannot be reached (x11 not available)\nstatus=3");

    const std::string shots = scratch.file("shots");
    const std::string out = run(unreachable + "QM_AUTOPLAY_DIR='" + shots + "' '" QM_SOURCE_DIR
                                "/scripts/play.sh' --data '" + scratch.file("data") + "' 2>&1; echo \"status=$?\"");
    // This line is searched for anywhere in the output, because the display is tried first and the
    // launcher's message may come before it.
    EXPECT_NE(out.find("play: the display cannot be reached, so no window: running the headless autoplay instead\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nwon: "), std::string::npos) << out;
    EXPECT_NE(out.find("status=0"), std::string::npos) << out;
}

// The build's own output: a progress line and every compiler error, on a project that fails.
TEST(PlayCommand, TheBuildShowsAProgressLineAndEveryError) {
    testsupport::ScratchDirectory scratch("play-build");
    ASSERT_TRUE(scratch.ok());
    const std::string project = scratch.file("project");
    // The steps are chained with &&, so "configured" is printed only if each one succeeded. The
    // doubled backslashes leave \n for printf to turn into line breaks. Ninja is named because the
    // check on step lines below looks for its output format.
    const std::string make = "mkdir -p '" + project + "' && cd '" + project + "' && " +
                             "printf 'cmake_minimum_required(VERSION 3.16)\\nproject(broken CXX)\\n"
                             "add_executable(broken good.cpp bad.cpp)\\n' > CMakeLists.txt && "
                             "printf 'int main() { return 0; }\\n' > good.cpp && "
                             "printf 'int broken() { return undeclared_name; }\\n' > bad.cpp && "
                             "cmake -S . -B build -G Ninja >/dev/null 2>&1 && echo configured";
    ASSERT_EQ(run(make), "configured");
    // The script is read with source, a bash command that a plain sh need not know, hence the bash
    // -c. Its single quotes keep the inner double quotes for bash.
    const std::string out = run("bash -c 'source \"" QM_SOURCE_DIR "/scripts/common.sh\" && "
                                "qm_build_with_progress \"" + project + "/build\" broken' 2>&1; echo \"status=$?\"");
    EXPECT_EQ(out.rfind("build: building broken in " + project + "/build\n", 0), 0u) << out;
    // Column 23 is where undeclared_name starts in bad.cpp: "int broken() { return " takes up the
    // first 22 characters.
    EXPECT_NE(out.find("bad.cpp:1:23: error: "), std::string::npos) << "the compiler's error\n" << out;
    EXPECT_NE(out.find("undeclared_name"), std::string::npos) << out;
    EXPECT_NE(out.find("build: failed (the errors are above)"), std::string::npos) << out;
    // Ninja numbers its steps, here two compilations and a link, in the form "[1/3]", and none of
    // these may get through.
    EXPECT_EQ(out.find("[1/"), std::string::npos) << "no line per build step" << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

} // namespace
