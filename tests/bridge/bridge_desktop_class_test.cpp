#include "BridgeSupport.h"
#include "support/ScratchDirectory.h"

#include "services/LocalInfo.h"
#include "services/PickedPicture.h"
#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "engine/jni/JavaBridge.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" void Java_tools_LocalInfo_transferPic(JNIEnv* env, jclass cls, jbyteArray data);

namespace {

using bridgetest::EventRecorder;
using testsupport::ScratchDirectory;

const char* const kProperties[] = {"quillmere.picture", "quillmere.browser", "quillmere.home",
                                   "quillmere.links", "quillmere.data.dir", "quillmere.picker"};

// Whether this program runs in a desktop session (the picker tests run under Xvfb).
bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Whether a program is on the path.
bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A PNG of the given size, red on its left half and blue on its right.
void writeTwoColourPng(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const bool left = x < width / 2;
            p[0] = left ? 220 : 10;
            p[1] = 20;
            p[2] = left ? 30 : 200;
            p[3] = 255;
        }
    engine::Image picture;
    ASSERT_TRUE(picture.assign(width, height, std::move(rgba)));
    ASSERT_TRUE(picture.savePng(path, true));
}

// The game's wrappers against the desktop tools.LocalInfo, with the game library bound to its
// native methods and the writable directory in a scratch folder.
class BridgeWithDesktopClass : public ::testing::Test {
protected:
    void SetUp() override {
        bridgetest::useDesktopClass();
        ASSERT_FALSE(scratch.path().empty());
        previousDir = engine::FileService::instance().writableDirectory();
        data = scratch.path() + "/data/";
        ASSERT_TRUE(engine::FileService::instance().setWritableDirectory(data));
    }

    void TearDown() override {
        for (const char* key : kProperties)
            bridgetest::clearJavaProperty(key);
        engine::FileService::instance().setWritableDirectory(previousDir);
        EXPECT_FALSE(bridgetest::exceptionPending());
    }

    std::vector<std::string> dataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            names.push_back(entry.path().filename().string());
        return names;
    }

    ScratchDirectory scratch{"bridge"};
    std::string data;
    std::string previousDir;
};

TEST_F(BridgeWithDesktopClass, ShowAdsCallsBackAtOnceWithoutAnAdvertisement) {
    struct Case { bool withCallback, newGame, result; std::vector<std::string> events; };
    const Case cases[] = {
        {true, true, true, {"newGame"}},
        {true, false, true, {"replay"}},
        {false, true, false, {}},
        {false, false, false, {}},
    };
    for (const Case& c : cases) {
        EventRecorder ads(LocalInfo::kAdsEvent);
        EXPECT_EQ(LocalInfo::showAds(c.withCallback, c.newGame), c.result) << c.withCallback << c.newGame;
        EXPECT_EQ(ads.texts(), c.events) << c.withCallback << c.newGame;
    }
    EventRecorder ads(LocalInfo::kAdsEvent);
    LocalInfo::showAds();
    EXPECT_TRUE(ads.texts().empty());
}

TEST_F(BridgeWithDesktopClass, TwoPicturesPickedOneAfterTheOtherAreSavedUnderTwoNames) {
    const std::string source = scratch.file("photo.png");
    writeTwoColourPng(source, 64, 48);
    bridgetest::setJavaProperty("quillmere.picture", source);
    EventRecorder pictures(LocalInfo::kPickerEvent);

    LocalInfo::getLocalPic(0);
    LocalInfo::getLocalPic(0);

    ASSERT_EQ(pictures.texts().size(), 2u);
    EXPECT_NE(pictures.texts()[0], pictures.texts()[1]);
    for (const std::string& path : pictures.texts()) {
        ASSERT_EQ(path.rfind(data, 0), 0u) << path;
        const std::string name = path.substr(data.size());
        const std::string suffix = PickedPicture::fileSuffix;
        ASSERT_GT(name.size(), suffix.size()) << name;
        EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789"), name.size() - suffix.size()) << name;

        engine::Image saved;
        ASSERT_TRUE(saved.loadFile(path)) << path;
        EXPECT_EQ(saved.width(), 64);
        EXPECT_EQ(saved.height(), 48);
        EXPECT_EQ(saved.pixelAt(0, 0), 0xdc141effu);
        EXPECT_EQ(saved.pixelAt(63, 47), 0x0a14c8ffu);
        // The PNG header's colour type 2: RGB without alpha.
        const std::string bytes = readFile(path);
        ASSERT_GT(bytes.size(), 25u);
        EXPECT_EQ(bytes[25], 2);
    }
    EXPECT_EQ(dataFiles().size(), 2u);
}

// Files up to the stated 64 MB are taken (a small picture with a long tail the decoder never
// reads); one byte more is not.
TEST_F(BridgeWithDesktopClass, PicturesUpTo64MegabytesAreTaken) {
    const std::string source = scratch.file("big.png");
    const struct {
        std::uintmax_t size;
        size_t pictures;
    } cases[] = {{50u << 20, 1}, {60u << 20, 1}, {64u << 20, 1}, {(64u << 20) + 1, 0}};
    for (const auto& c : cases) {
        writeTwoColourPng(source, 64, 48);
        std::filesystem::resize_file(source, c.size);
        bridgetest::setJavaProperty("quillmere.picture", source);
        EventRecorder pictures(LocalInfo::kPickerEvent);
        LocalInfo::getLocalPic(0);
        EXPECT_EQ(pictures.texts().size(), c.pictures) << c.size << " bytes";
    }
}

TEST_F(BridgeWithDesktopClass, APictureThatDoesNotDecodeSavesAndAnnouncesNothing) {
    EventRecorder pictures(LocalInfo::kPickerEvent);
    const std::string text = scratch.file("notes.png");
    std::ofstream(text) << "not a picture at all";
    const std::string cut = scratch.file("cut.png");
    writeTwoColourPng(cut, 32, 32);
    std::filesystem::resize_file(cut, 40);

    for (const std::string& file : {text, cut, scratch.file("missing.png"), scratch.path()}) {
        bridgetest::setJavaProperty("quillmere.picture", file);
        LocalInfo::getLocalPic(0);
    }
    EXPECT_TRUE(pictures.texts().empty());
    EXPECT_TRUE(dataFiles().empty());
}

TEST_F(BridgeWithDesktopClass, WithoutADisplayNoPickerIsShown) {
    if (hasDisplay())
        GTEST_SKIP() << "this session has a display";
    EventRecorder pictures(LocalInfo::kPickerEvent);
    LocalInfo::getLocalPic(0);
    EXPECT_TRUE(pictures.texts().empty());
}

// Writes an executable dialog program that checks its first argument and then runs script.
std::string dialogProgram(ScratchDirectory& scratch, const std::string& script) {
    const std::string dialog = scratch.file("dialog");
    std::ofstream(dialog, std::ios::trunc) << "#!/bin/sh\n"
                                              "[ \"$1\" = --file-selection ] || exit 3\n" << script << "\n";
    ::chmod(dialog.c_str(), 0755);
    return dialog;
}

// The dialog program's answer: the file it prints when it exits 0; nothing on a cancel (exit 1),
// an empty answer or no program at all. The file name reaches nobody's shell, and only the line
// feed that ends the answer is taken off it: a name may end in a blank.
TEST_F(BridgeWithDesktopClass, PickerDialogAnswerIsTheFileItPrints) {
    if (!hasDisplay())
        GTEST_SKIP() << "the dialog is only shown in a desktop session (run under Xvfb)";
    const std::string photo = scratch.file("my photo $(touch x).png");
    writeTwoColourPng(photo, 40, 30);
    const std::string blank = scratch.file("holiday.png ");
    writeTwoColourPng(blank, 24, 18);
    writeTwoColourPng(scratch.file("holiday.png"), 12, 8);
    struct Case { std::string script; int pictures; int width; };
    const Case cases[] = {
        {"printf '%s\\n' '" + photo + "'", 1, 40},
        {"printf '%s\\n' '" + photo + "'; exit 1", 0, 0},
        {"exit 0", 0, 0},
        {"printf '%s\\n' '" + scratch.file("missing.png") + "'", 0, 0},
        {"printf '%s\\n' '" + blank + "'", 1, 24},
    };
    for (const Case& c : cases) {
        bridgetest::setJavaProperty("quillmere.picker", dialogProgram(scratch, c.script));
        EventRecorder pictures(LocalInfo::kPickerEvent);
        LocalInfo::getLocalPic(0);
        ASSERT_TRUE(bridgetest::waitForPicker(20000)) << c.script;
        ASSERT_EQ(static_cast<int>(pictures.texts().size()), c.pictures) << c.script;
        if (c.pictures == 0)
            continue;
        engine::Image saved;
        ASSERT_TRUE(saved.loadFile(pictures.texts()[0]));
        EXPECT_EQ(saved.width(), c.width) << "the picture of the very file chosen: " << c.script;
    }
    bridgetest::setJavaProperty("quillmere.picker", scratch.file("no-such-dialog"));
    EventRecorder pictures(LocalInfo::kPickerEvent);
    LocalInfo::getLocalPic(0);
    ASSERT_TRUE(bridgetest::waitForPicker(20000));
    EXPECT_TRUE(pictures.texts().empty());
    EXPECT_FALSE(std::filesystem::exists(scratch.file("x")));
}

// The dialog runs beside the game: the call returns while it is open, a second call opens no
// second dialog, and closing the picker (the window closing) ends the dialog and takes nothing
// from it. The picture of a dialog that ends by itself arrives at the next frame.
TEST_F(BridgeWithDesktopClass, PickerDialogNeverHoldsTheGameAndEndsWithTheWindow) {
    if (!hasDisplay())
        GTEST_SKIP() << "the dialog is only shown in a desktop session (run under Xvfb)";
    const std::string photo = scratch.file("photo.png");
    writeTwoColourPng(photo, 40, 30);
    const std::string opened = scratch.file("opened");
    // Answers only when a file appears, which this test never writes while it waits.
    const std::string release = scratch.file("release");
    bridgetest::setJavaProperty(
        "quillmere.picker",
        dialogProgram(scratch, "echo >> '" + opened + "'\nwhile [ ! -e '" + release + "' ]; do sleep 0.05; done\n"
                               "printf '%s\\n' '" + photo + "'"));
    EventRecorder pictures(LocalInfo::kPickerEvent);
    LocalInfo::getLocalPic(0);
    EXPECT_FALSE(bridgetest::waitForPicker(0)) << "the call came back with the dialog open";
    LocalInfo::getLocalPic(0);
    bridgetest::closePicker();
    ASSERT_TRUE(bridgetest::waitForPicker(5000)) << "closing ended the dialog";
    std::ofstream(release) << "now";
    EXPECT_TRUE(pictures.texts().empty());
    EXPECT_LE(lines(readFile(opened)).size(), 1u) << "one dialog at a time";

    // The next dialog answers; its picture comes on the game's thread at the next frame.
    LocalInfo::getLocalPic(0);
    ASSERT_TRUE(bridgetest::waitForPicker(20000));
    ASSERT_EQ(pictures.texts().size(), 1u);
}

// The real desktop dialog: the player types the file's path and presses Return (xdotool plays
// the player); the picture arrives as the picker event.
TEST_F(BridgeWithDesktopClass, PickerDialogOfTheDesktopHandsOverTheChosenPicture) {
    if (!hasDisplay())
        GTEST_SKIP() << "the dialog is only shown in a desktop session (run under Xvfb)";
    ASSERT_TRUE(installed("zenity") && installed("xdotool")) << "scripts/setup.sh installs zenity and xdotool";
    const std::string photo = scratch.file("photo.png");
    writeTwoColourPng(photo, 64, 48);
    std::thread player([&] {
        // Wait for the dialog, give it the keyboard (there is no window manager to do that),
        // open its location field, type the path and choose it.
        const std::string script =
            "w=$(timeout 20 xdotool search --sync --onlyvisible --class zenity | head -n 1) && [ -n \"$w\" ] && "
            "xdotool windowfocus --sync \"$w\" && sleep 0.3 && xdotool key ctrl+l && sleep 0.3 && "
            "xdotool type --delay 5 '" + photo + "' && sleep 0.3 && xdotool key Return";
        std::system(script.c_str());
    });
    EventRecorder pictures(LocalInfo::kPickerEvent);
    LocalInfo::getLocalPic(0);
    player.join();
    ASSERT_TRUE(bridgetest::waitForPicker(20000));
    ASSERT_EQ(pictures.texts().size(), 1u);
    engine::Image saved;
    ASSERT_TRUE(saved.loadFile(pictures.texts()[0]));
    EXPECT_EQ(saved.width(), 64);
    EXPECT_EQ(saved.pixelAt(0, 0), 0xdc141effu);
}

TEST_F(BridgeWithDesktopClass, TransferPicIgnoresEmptyAndMissingArrays) {
    EventRecorder pictures(LocalInfo::kPickerEvent);
    JNIEnv* env = engine::JavaBridge::getEnv();
    ASSERT_NE(env, nullptr);
    Java_tools_LocalInfo_transferPic(env, nullptr, nullptr);
    jbyteArray empty = env->NewByteArray(0);
    Java_tools_LocalInfo_transferPic(env, nullptr, empty);
    env->DeleteLocalRef(empty);
    EXPECT_TRUE(pictures.texts().empty());
    EXPECT_TRUE(dataFiles().empty());
}

TEST_F(BridgeWithDesktopClass, AddressesOfKeywordsAndAcceptedSchemes) {
    bridgetest::setJavaProperty("quillmere.home", scratch.path());
    const std::string readme = "file://" + scratch.path() + "/README.md";
    struct Case { std::string given, opened; };
    const Case cases[] = {
        {"rateapp", readme},
        {"moregame", readme},
        {" rateapp ", readme},
        {"https://example.org/privacy", "https://example.org/privacy"},
        {"HTTP://example.org/a?b=c&d=$(id);e", "HTTP://example.org/a?b=c&d=$(id);e"},
        {"file:///usr/share/doc/quillmere/index.html", "file:///usr/share/doc/quillmere/index.html"},
        {"javascript:alert(1)", "<null>"},
        {"ftp://example.org/file", "<null>"},
        {"mailto:someone@example.org", "<null>"},
        {"--help", "<null>"},
        {"https://", "<null>"},
        {"https:relative", "<null>"},
        {"not an address", "<null>"},
        {"", "<null>"},
        {"unknownkeyword", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bridgetest::callStringMethod("tools/LocalInfo", "resolveAddress", c.given), c.opened) << c.given;

    // A links file replaces the built-in links.
    const std::string links = scratch.file("links.properties");
    std::ofstream(links) << "rateapp=https://example.org/rate/quillmere\nmoregame=docs/more.html\n";
    bridgetest::setJavaProperty("quillmere.links", links);
    EXPECT_EQ(bridgetest::callStringMethod("tools/LocalInfo", "resolveAddress", "rateapp"),
              "https://example.org/rate/quillmere");
    EXPECT_EQ(bridgetest::callStringMethod("tools/LocalInfo", "resolveAddress", "moregame"),
              "file://" + scratch.path() + "/docs/more.html");
}

TEST_F(BridgeWithDesktopClass, BrowserProgramGetsTheAddressAsItsOneArgument) {
    const std::string opener = scratch.file("open-address");
    const std::string output = scratch.file("opened.txt");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"" << output
                          << "\"\n";
    ::chmod(opener.c_str(), 0755);
    bridgetest::setJavaProperty("quillmere.browser", opener);

    // Shell characters reach the program as they are, inside its one argument.
    const std::string address = "https://example.org/a?b=c&d=$(touch%20x);e'f'";
    LocalInfo::openIOSUrlInBrowser(address);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_EQ(lines(readFile(output)), (std::vector<std::string>{"1", address}));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("x")));
}

// Without a program to open links (a plain Debian without xdg-open) the game is told the
// address, to show it; with one, it is told nothing and the program opens the link.
TEST_F(BridgeWithDesktopClass, TheAddressComesBackWhenNoProgramCanOpenIt) {
    const std::string opener = scratch.file("open-address");
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    ::chmod(opener.c_str(), 0755);
    struct Case {
        const char* what;
        std::string program;
        std::string url;
        std::string shown;
    };
    const Case cases[] = {
        {"no such program", scratch.file("no-such-opener"), "https://example.org/p", "https://example.org/p"},
        {"no such program on the PATH", "quillmere-no-such-opener", "https://example.org/p", "https://example.org/p"},
        {"a program that opens it", opener, "https://example.org/p", ""},
        {"a program found on the PATH", "sh", "https://example.org/p", ""},
        {"no address at all", scratch.file("no-such-opener"), "javascript:alert(1)", ""},
    };
    for (const Case& c : cases) {
        bridgetest::setJavaProperty("quillmere.browser", c.program);
        EXPECT_EQ(LocalInfo::addressWithoutOpener(c.url), c.shown) << c.what;
    }
}

TEST_F(BridgeWithDesktopClass, AnalyticsGoToASmallLocalLog) {
    bridgetest::setJavaProperty("quillmere.data.dir", data);
    LocalInfo::logEvent("btnHint");
    std::thread worker([] { LocalInfo::logEvent("card_face_1"); });
    worker.join();
    LocalInfo::logEvent("two\nlines");

    const std::vector<std::string> logged = lines(readFile(data + "analytics.log"));
    ASSERT_EQ(logged.size(), 3u);
    const std::string names[] = {"btnHint", "card_face_1", "two_lines"};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        const std::size_t tab = logged[i].find('\t');
        ASSERT_NE(tab, std::string::npos) << logged[i];
        EXPECT_EQ(logged[i].substr(tab + 1), names[i]);
        EXPECT_EQ(logged[i].substr(0, 2), "20") << logged[i];
        EXPECT_EQ(logged[i][tab - 1], 'Z') << logged[i];
    }

    // A full log is rolled over into the older half, so the two together stay small.
    std::ofstream(data + "analytics.log", std::ios::trunc) << std::string(300 * 1024, 'x') << '\n';
    LocalInfo::logEvent("btnUndo");
    EXPECT_EQ(std::filesystem::file_size(data + "analytics.log.1"), 300u * 1024 + 1);
    EXPECT_EQ(lines(readFile(data + "analytics.log")).size(), 1u);

    // Vibration and the banner are silent on the desktop.
    LocalInfo::vibrate();
    LocalInfo::setBannerAdsVisible(true);
    LocalInfo::setBannerAdsVisible(false);
}

TEST_F(BridgeWithDesktopClass, AnalyticsTimesAreTheUtcMomentToTheMillisecond) {
    engine::JavaBridge::StaticMethod m;
    ASSERT_TRUE(engine::JavaBridge::findStaticMethod(m, "tools/LocalInfo", "utcTime", "(J)Ljava/lang/String;"));
    struct Case { long long millis; const char* written; };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {951782400000LL, "2000-02-29T00:00:00.000Z"},    // a leap day of a century's leap year
        {951868799999LL, "2000-02-29T23:59:59.999Z"},
        {4107542400000LL, "2100-03-01T00:00:00.000Z"},   // 2100 has no 29 February
        {1798234812345LL, "2026-12-25T21:40:12.345Z"},
        {1798761599000LL, "2026-12-31T23:59:59.000Z"},
        {253402300799999LL, "9999-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) {
        auto text = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classRef, m.method, static_cast<jlong>(c.millis)));
        ASSERT_FALSE(engine::JavaBridge::clearException(m.env)) << c.millis;
        EXPECT_EQ(engine::JavaBridge::toUtf8(m.env, text), c.written) << c.millis;
        engine::JavaBridge::deleteLocalRef(m.env, text);
    }
    engine::JavaBridge::deleteLocalRef(m.env, m.classRef);
}

TEST_F(BridgeWithDesktopClass, AnalyticsLogFollowsNoLinkAndKeepsEveryEventOnOneLine) {
    bridgetest::setJavaProperty("quillmere.data.dir", data);
    // Every line and paragraph separator, in UTF-8: U+0085, U+2028, U+2029, and the controls.
    LocalInfo::logEvent("a\xc2\x85"
                        "b\xe2\x80\xa8"
                        "c\xe2\x80\xa9"
                        "d\re\x0b"
                        "f");
    const std::vector<std::string> logged = lines(readFile(data + "analytics.log"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].substr(logged[0].find('\t') + 1), "a_b_c_d_e_f");

    // A link in the log's place is not written through, wherever it points.
    const std::string target = scratch.file("elsewhere");
    std::ofstream(target) << "precious\n";
    std::filesystem::remove(data + "analytics.log");
    std::filesystem::create_symlink(target, data + "analytics.log");
    LocalInfo::logEvent("btnHint");
    EXPECT_EQ(readFile(target), "precious\n");
    EXPECT_TRUE(std::filesystem::is_symlink(data + "analytics.log"));
}

} // namespace
