// cmake --install: the game in the freedesktop layout under a prefix, started by its script.

#include "desktop/DesktopGame.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using desktoptest::run;

// A missing or unreadable file gives an empty string, not an error, so a test that reads one must
// also look for text that has to be there.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Install, PutsTheGameInTheFreedesktopLayoutWithAStartScript) {
    testsupport::ScratchDirectory scratch("install");
    ASSERT_TRUE(scratch.ok());
    // A prefix with a space: the start script quotes every path.
    const std::string prefix = scratch.file("my prefix");
    // The output of cmake is thrown away, so the echoed exit status is all that run returns. The
    // QM_ names must be string literals, since they are joined to their neighbours at compile
    // time.
    ASSERT_EQ(run("'" QM_CMAKE_COMMAND "' --install '" QM_BUILD_DIR "' --prefix '" + prefix + "' >/dev/null 2>&1; echo $?"),
              "0");
    const char* const files[] = {
        "bin/quillmere",
        "lib/quillmere/libquillmere.so",
        "lib/quillmere/runtime/bin/java",
        "lib/quillmere/runtime/lib/server/libjvm.so",
        "lib/quillmere/runtime/lib/server/classes.jsa",
        "lib/quillmere/runtime/lib/quillmere.jsa",
        "share/quillmere/quillmere-desktop.jar",
        "share/quillmere/README.md",
        "share/quillmere/resources/GameScene.csb",
        "share/quillmere/resources/gameRes/app_icon.png",
        "share/quillmere/resources/i18n/strings-en.xml",
        "share/quillmere/resources/sounds/click.mp3",
        "share/quillmere/resources/docs/PRIVACY.md",
        "share/applications/quillmere.desktop",
        "share/icons/hicolor/512x512/apps/quillmere.png",
    };
    // A directory of the same name does not count as a regular file, and EXPECT lets the loop go
    // on to name every file that is missing.
    for (const char* file : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/" + file)) << file;
    // The picture generator's notes stay in the checkout.
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/quillmere/resources/gameRes/README.md"));

    struct stat script {};
    ASSERT_EQ(::stat((prefix + "/bin/quillmere").c_str(), &script), 0);
    // The execute bit for others lets users besides the owner and the group start the game.
    EXPECT_TRUE(script.st_mode & S_IXOTH);
    const std::string desktop = readFile(prefix + "/share/applications/quillmere.desktop");
    // The added line break ties each entry to the end of its line: "Exec=quillmere" followed by an
    // argument would not match.
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=Quillmere", "Exec=quillmere",
                             "Icon=quillmere", "Categories=Game;CardGame;", "StartupWMClass=quillmere"})
        EXPECT_NE(desktop.find(std::string(line) + "\n"), std::string::npos) << line;

    // The installed script runs the installed launcher on the installed runtime, also through a
    // link on the path, and names nothing of the build.
    const std::string text = readFile(prefix + "/bin/quillmere");
    // An empty text would pass this check, so the search for the runtime's path below also proves
    // that the script was read.
    EXPECT_EQ(text.find(QM_BUILD_DIR), std::string::npos);
    EXPECT_NE(text.find("/lib/quillmere/runtime/bin/java"), std::string::npos) << "the game's own Java runtime";
    std::filesystem::create_directories(scratch.file("path"));
    // Started this way, the script is called by the link's path, and no runtime lies beside the
    // link: it has to follow the link to its target to find the installation.
    std::filesystem::create_symlink(prefix + "/bin/quillmere", scratch.file("path/quillmere"));
    EXPECT_EQ(run("PATH='" + scratch.file("path") + "':\"$PATH\" quillmere --help 2>&1"),
              "usage: quillmere [--landscape] [--size WIDTHxHEIGHT] [--data DIRECTORY] [--resources DIRECTORY]");
    // The "none" directory is not created here. The expected text holds two lines, the launcher's
    // message and the echoed status 1.
    EXPECT_EQ(run("'" + prefix + "/bin/quillmere' --resources '" + scratch.file("none") + "' --data '" +
                  scratch.file("d") + "' 2>&1; echo $?"),
              "quillmere: no resources in " + scratch.file("none") + "\n1");
}

} // namespace
