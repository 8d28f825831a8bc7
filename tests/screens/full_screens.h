#pragma once

// The full screens (statistics, settings, customisation, help) as test types: what the cases they
// share need to know of each. The shared cases are in full_screen_cases_test.cpp; what a screen
// does for the picture over the table is defined beside its own tests.

#include "screens/CustomView.h"
#include "screens/HelpView.h"
#include "screens/SettingView.h"
#include "screens/StatsView.h"
#include "screens_fixture.h"

#include <string>
#include <vector>

namespace screenstest {

// A frame read from the headless runner, looked up in design coordinates (y up).
struct Frame {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;

    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    }
    const unsigned char* at(const engine::Vec2& p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    int brightness(int x, int y) const {
        const unsigned char* p = at(x, y);
        return (p[0] + p[1] + p[2]) / 3;
    }
    // How many pixels of the rectangle from corner over size pass test.
    template <class Test>
    int count(const engine::Vec2& corner, const engine::Size& size, Test test) const {
        int n = 0;
        for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x + size.width); ++x)
            for (int y = static_cast<int>(corner.y); y < static_cast<int>(corner.y + size.height); ++y)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }
};

// What the picture test of a screen does beyond the shared part: files and settings before the
// screen opens, what it does once on the scene, the checks of the first picture, and an
// optional second picture (its file suffix, empty for none) after turnPage.
struct StatsScreen {
    using View = StatsView;
    static constexpr const char* kPictureName = "stats";
    static void preparePicture();
    static void opened(View* view) {}
    static void checkPicture(View* view, const Frame& frame);
    static std::string turnPage(View* view);
    static void checkPage(View* view, const Frame& frame);
};

struct SettingScreen {
    using View = SettingView;
    static constexpr const char* kPictureName = "settings";
    static void preparePicture() {}
    static void opened(View* view) {}
    static void checkPicture(View* view, const Frame& frame);
    static std::string turnPage(View* view) { return std::string(); }
    static void checkPage(View* view, const Frame& frame) {}
};

struct CustomScreen {
    using View = CustomView;
    static constexpr const char* kPictureName = "custom";
    static void preparePicture();
    static void opened(View* view) { view->show(0); }
    static void checkPicture(View* view, const Frame& frame);
    static std::string turnPage(View* view);
    static void checkPage(View* view, const Frame& frame) {}
};

struct HelpScreen {
    using View = HelpView;
    static constexpr const char* kPictureName = "help";
    static void preparePicture() {}
    static void opened(View* view) {}
    static void checkPicture(View* view, const Frame& frame);
    static std::string turnPage(View* view);
    static void checkPage(View* view, const Frame& frame);
};

} // namespace screenstest
