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
    EXPECT_NE(out.find("status=0"), std::string::npos) << out;
    EXPECT_NE(out.find("\nwon: "), std::string::npos) << out;
    EXPECT_EQ(out.rfind("play: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window: running the headless "
                        "autoplay instead\n",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find("play: the autoplay's screenshots are in " + shots + "\n"), std::string::npos) << out;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        pictures += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_GT(pictures, 0);
}

} // namespace
