// A desktop program's manners through the real launcher on an X server: nothing printed on a
// healthy start, even on a machine without sound.

#include "desktop/DesktopGame.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>

#include <sys/stat.h>

namespace {

using desktoptest::DesktopGame;

class DesktopManners : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktoptest::hasDisplay())
            GTEST_SKIP() << "needs an X server (ctest runs these under Xvfb)";
        ASSERT_TRUE(scratch_.ok());
    }

    std::string data() const { return scratch_.file("data"); }

    // Whether a window manager runs on the display (the test registration starts one).
    static bool windowManaged() {
        const char* wm = std::getenv("QM_TEST_WINDOW_MANAGER");
        return wm && *wm;
    }

    testsupport::ScratchDirectory scratch_{"manners"};
};

// The sound driver is left for the game to find, as on a player's machine: where there is no
// sound card the game plays silently and says nothing.
TEST_F(DesktopManners, StartsAndClosesWithoutAWordWhateverTheSound) {
    DesktopGame game(data(), {"--size", "540x960"}, true);
    ASSERT_TRUE(game.waitForWindow()) << game.log();
    // The table is saved once the start-up has loaded the sounds.
    ASSERT_TRUE(desktoptest::waitUntil([&] { return std::filesystem::exists(data() + "/tbl.dc"); }, 20.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0) << game.log();
    EXPECT_EQ(game.log(), "");
}

// The smallest window keeps every text readable: the window manager keeps a resize from going
// below it.
TEST_F(DesktopManners, TheWindowKeepsToItsSmallestReadableSize) {
    if (!windowManaged())
        GTEST_SKIP() << "needs a window manager (QM_TEST_WINDOW_MANAGER)";
    DesktopGame game(data(), {"--size", "400x700"});
    ASSERT_TRUE(game.waitForWindow()) << game.log();
    game.resize(200, 200);
    // The window manager answers the request with the smallest size it allows.
    int w = 0, h = 0;
    desktoptest::waitUntil([&] { return game.windowSize(w, h) && (w != 400 || h != 700); }, 5.0);
    ASSERT_TRUE(game.windowSize(w, h));
    EXPECT_GE(w, 320);
    EXPECT_GE(h, 560);
}

// Ctrl+Q saves and quits; the window comes back at the size the player left it, and full
// screen (F11) when it was left full screen; F11 again gives the remembered window back.
TEST_F(DesktopManners, TheWindowComesBackWhereItWasLeftAndCtrlQQuits) {
    if (!windowManaged())
        GTEST_SKIP() << "needs a window manager (QM_TEST_WINDOW_MANAGER)";
    int w = 0, h = 0;
    {
        DesktopGame game(data(), {});
        ASSERT_TRUE(game.waitForWindow()) << game.log();
        ASSERT_TRUE(game.resize(700, 800));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.key("ctrl+q");
        EXPECT_EQ(game.waitForExit(10.0), 0) << game.log();
    }
    {
        DesktopGame game(data(), {});
        ASSERT_TRUE(game.waitForWindow()) << game.log();
        ASSERT_TRUE(game.windowSize(w, h));
        EXPECT_EQ(w, 700);
        EXPECT_EQ(h, 800);
        game.key("F11");
        EXPECT_TRUE(desktoptest::waitUntil([&] { return game.windowSize(w, h) && w == 1920 && h == 1080; }, 5.0))
            << w << "x" << h;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.requestClose();
        EXPECT_EQ(game.waitForExit(10.0), 0) << game.log();
    }
    DesktopGame game(data(), {});
    ASSERT_TRUE(game.waitForWindow()) << game.log();
    EXPECT_TRUE(desktoptest::waitUntil([&] { return game.windowSize(w, h) && w == 1920 && h == 1080; }, 5.0))
        << "full screen again: " << w << "x" << h;
    game.key("F11");
    EXPECT_TRUE(desktoptest::waitUntil([&] { return game.windowSize(w, h) && w == 700 && h == 800; }, 5.0))
        << "the window it had: " << w << "x" << h;
}

// One environment variable set (or removed) for as long as the object lives; the launcher
// started meanwhile inherits it.
class EnvironmentChange {
public:
    EnvironmentChange(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        had_ = std::getenv(name) != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentChange() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// In a session without a session bus the game starts no bus of its own: the bus library's
// dbus-launch (a stand-in here that notes it was run) is never started.
TEST_F(DesktopManners, StartsNoSessionBusWhereThereIsNone) {
    // The bus library tries its own dbus-launch before the one on the path.
    if (std::filesystem::exists("/usr/bin/dbus-launch"))
        GTEST_SKIP() << "dbus-launch is installed: the stand-in on the path would not be the one started";
    const std::string bin = scratch_.file("bin"), runtime = scratch_.file("runtime"), marker = scratch_.file("launched");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(runtime);
    {
        std::ofstream script(bin + "/dbus-launch");
        script << "#!/bin/sh\ntouch '" << marker << "'\nexit 1\n";
    }
    ::chmod((bin + "/dbus-launch").c_str(), 0755);
    const char* path = std::getenv("PATH");
    EnvironmentChange onPath("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    EnvironmentChange noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EnvironmentChange emptyRuntime("XDG_RUNTIME_DIR", runtime.c_str());

    DesktopGame game(data(), {"--size", "540x960"});
    ASSERT_TRUE(game.waitForWindow()) << game.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    game.requestClose();
    EXPECT_EQ(game.waitForExit(), 0) << game.log();
    EXPECT_FALSE(std::filesystem::exists(marker)) << "dbus-launch was started";
}

} // namespace
