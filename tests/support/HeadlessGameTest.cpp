/*
 * Drives one headless game per test: set-up clears the process-wide director and visible area
 * before opening the view, and tear-down clears them again so that nothing carries over to the
 * next test. Touches and clock steps go straight to the runner, with taps and drags built from the
 * single touch calls. Saved files are looked up in the fixture's own writable directory.
 */
#include "support/HeadlessGameTest.h"

#include "engine/director/Director.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/VisibleRect.h"
#include "services/i18n/I18nManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testsupport {

// The final 0 in the setenv calls keeps a value that is already set. A failed assertion or a skip
// returns at once, so the language is set only when the view has opened.
void HeadlessGameTest::SetUp() {
    // Set by CTest already; a test program started by hand gets the same drivers.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(writable_.ok());
    engine::Director::instance()->reset();
    VisibleRect::reset();
    if (!runner_.open(viewWidth(), viewHeight(), static_cast<float>(kHeight)))
        GTEST_SKIP() << "no headless renderer";
    i18n::I18nManager::getInstance()->setLanguage("en");
}

// GoogleTest calls this even after a skipped or failed SetUp, so the runner may never have opened.
// The language goes back to following the device.
void HeadlessGameTest::TearDown() {
    engine::Director::instance()->reset();
    runner_.close();
    VisibleRect::reset();
    i18n::I18nManager::getInstance()->setLanguageSource(&engine::DeviceLanguage::current);
}

bool HeadlessGameTest::run(engine::Scene* scene) {
    if (!scene)
        return false;
    runner_.run(scene);
    return true;
}

void HeadlessGameTest::step(double dt) {
    runner_.step(dt);
}

void HeadlessGameTest::advance(double seconds) {
    // Whole frames first; a remainder below a thousandth of a frame is rounding, not time.
    const int frames = static_cast<int>(seconds / kFrame + 1e-3);
    runner_.stepFrames(frames, kFrame);
    const double rest = seconds - frames * kFrame;
    if (rest > kFrame * 1e-3)
        runner_.step(rest);
}

bool HeadlessGameTest::press(const engine::Vec2& at) {
    return runner_.touchBegan(at.x, at.y);
}

void HeadlessGameTest::moveTo(const engine::Vec2& at) {
    runner_.touchMoved(at.x, at.y);
}

void HeadlessGameTest::release(const engine::Vec2& at) {
    runner_.touchEnded(at.x, at.y);
}

void HeadlessGameTest::cancel() {
    runner_.touchCancelled();
}

// No clock step falls between press and release, and the release is sent even when nothing claimed
// the press.
bool HeadlessGameTest::tap(const engine::Vec2& at) {
    const bool claimed = press(at);
    release(at);
    return claimed;
}

bool HeadlessGameTest::tap(const engine::Node* node) {
    return node && tap(middleOf(node));
}

// A count below 1 becomes one move. From x 100 to 200 in 4 moves, the touches go to 125, 150, 175
// and 200, and the clock advances four frames, whether or not the press was claimed.
bool HeadlessGameTest::drag(const engine::Vec2& from, const engine::Vec2& to, int moves) {
    const bool claimed = press(from);
    const int count = std::max(moves, 1);
    for (int i = 1; i <= count; ++i) {
        const float t = static_cast<float>(i) / count;
        moveTo(engine::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        step(kFrame);
    }
    release(to);
    return claimed;
}

// The middle is taken in the node's own space and then converted, so the placing of its parents is
// included. The node must not be null; tap checks that first.
engine::Vec2 HeadlessGameTest::middleOf(const engine::Node* node) {
    const engine::Size s = node->contentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

golden::Picture HeadlessGameTest::frame() const {
    golden::Picture p;
    runner_.readFrame(p.rgba, p.width, p.height);
    return p;
}

std::string HeadlessGameTest::screenshot(const std::string& name) const {
    const char* chosen = std::getenv("QUILLMERE_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset.
    const std::filesystem::path dir =
        chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(QM_BUILD_DIR) / "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const std::string path = (dir / (name + ".png")).string();
    return runner_.screenshot(path) ? path : std::string();
}

bool HeadlessGameTest::isSaved(const std::string& name) const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(savedPath(name), ignored);
}

// An absent file and an empty one both give an empty string; isSaved tells them apart.
std::string HeadlessGameTest::readSaved(const std::string& name) const {
    std::ifstream in(savedPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> HeadlessGameTest::savedFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    // A directory that cannot be opened gives an empty list, and an error midway ends the walk
    // without throwing. Subdirectories are listed by name but not entered.
    for (std::filesystem::directory_iterator it(writable_.path(), error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory iteration has no fixed order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
