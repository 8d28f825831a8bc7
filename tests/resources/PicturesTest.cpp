// Every picture the game names under gameRes/ must exist, be a well-formed PNG and have
// the shape the card drawing and the screens rely on.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/PngFile.h"

namespace fs = std::filesystem;

namespace {

// What a picture must look like.
enum class Shape {
    Square,       // suit symbols, the foundation mark, particle sparks, the splash
    CourtArt,     // portrait, all twelve the same size
    CardBack,     // card aspect 2:3
    Background,   // portrait, at least 1080 x 1920
    TallTile,     // 170 x 300 tile of the customisation screen
    FacePreview,  // card-shaped preview tile
    Any,          // screen artwork whose size the layout files choose
};

struct Picture {
    std::string name;
    Shape shape;
    bool transparent;   // must carry an alpha channel or tRNS
    std::uint32_t minWidth;
};

// On a 720-wide portrait table a card is 720 * 7 / 53 wide; pictures must stay crisp at
// twice that screen, so sizes are checked against the 1440-wide card.
const double kCardWidth2x = 1440.0 * 7 / 53;
const int kLabel2x = int(kCardWidth2x * 1.5 / 3 - 2);
const int kCorner2x = kLabel2x * 3 / 4;

std::vector<Picture> pictures() {
    std::vector<Picture> p;
    auto two = [](int i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", i);
        return std::string(buf);
    };
    const auto centreSymbol = std::uint32_t(kCardWidth2x - kCorner2x + 20);
    const auto courtWidth = std::uint32_t(kCardWidth2x - kCorner2x);
    for (int s = 0; s < 4; ++s)
        p.push_back({"suit" + std::to_string(s) + ".png", Shape::Square, true, centreSymbol});
    for (int s = 0; s < 4; ++s)
        for (int r = 11; r <= 13; ++r)
            p.push_back({"card_" + std::to_string(s) + "_" + std::to_string(r) + ".png", Shape::CourtArt, true,
                         courtWidth});
    p.push_back({"deck_A.png", Shape::Square, true, centreSymbol});
    for (int i = 0; i <= 20; ++i)
        p.push_back({"custom_cardbg_" + two(i) + ".png", Shape::CardBack, true, std::uint32_t(kCardWidth2x)});
    for (int i = 0; i <= 19; ++i)
        p.push_back({"custom_gamebg_" + two(i) + ".png", Shape::Background, false, 1080});
    p.push_back({"sel_custom.png", Shape::TallTile, false, 170});
    for (const char* n : {"face_k.png", "face_a.png", "face_k_king.png"})
        p.push_back({n, Shape::FacePreview, false, 150});
    for (int s = 0; s < 4; ++s)
        p.push_back({"ps_suit" + std::to_string(s) + ".png", Shape::Square, true, 50});
    for (const char* n : {"checkbox_bg.png", "checkbox_mask.png", "tab_select.png", "tab_unselect.png",
                          "bg_light.png", "bg_light1.png", "draw1.png", "draw3.png"})
        p.push_back({n, Shape::Any, true, 64});
    // Artwork of the layout files: splash, menu, dialogs, win panel, application icon.
    // The splash picture is square, so that it stays round on any screen.
    p.push_back({"splash_bg.png", Shape::Square, false, 1280});
    for (const char* n : {"splash_icon.png", "app_icon.png", "window_icon.png", "menu_stats.png", "menu_settings.png",
                          "menu_game.png", "menu_hint.png", "menu_undo.png", "top_bar.png", "bottom_bar.png",
                          "dialog_panel.png", "dialog_title.png", "alert_panel.png", "btn_primary.png",
                          "btn_confirm.png", "btn_secondary.png", "btn_gold.png", "btn_close.png",
                          "list_row.png", "list_header.png", "menu_item.png", "win_panel.png",
                          "win_ribbon.png", "star_on.png", "star_off.png"})
        p.push_back({n, Shape::Any, true, 64});
    return p;
}

fs::path resourceDir() { return fs::path(QM_RESOURCE_DIR); }

fs::path picturePath(const std::string& name) { return resourceDir() / "gameRes" / name; }

double aspect(const PngFile& png) { return double(png.width()) / png.height(); }

// Names of the form "gameRes/<name>.png" written out in a text file.
std::set<std::string> picturesNamedIn(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::string prefix = "gameRes/", suffix = ".png";
    std::set<std::string> found;
    for (auto at = s.find(prefix); at != std::string::npos; at = s.find(prefix, at + 1)) {
        auto end = at + prefix.size();
        while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_'))
            ++end;
        if (end > at + prefix.size() && s.compare(end, suffix.size(), suffix) == 0)
            found.insert(s.substr(at + prefix.size(), end + suffix.size() - at - prefix.size()));
    }
    return found;
}

// Every picture named literally in the text files under dir with one of the extensions.
std::set<std::string> picturesNamedUnder(const fs::path& dir, const std::set<std::string>& extensions) {
    std::set<std::string> all;
    if (!fs::is_directory(dir))
        return all;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string())) {
            auto named = picturesNamedIn(entry.path());
            all.insert(named.begin(), named.end());
        }
    }
    return all;
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Pictures, EveryNamedPictureIsAWellFormedPng) {
    for (const auto& pic : pictures()) {
        SCOPED_TRACE(pic.name);
        ASSERT_TRUE(fs::exists(picturePath(pic.name))) << "missing";
        PngFile png(picturePath(pic.name).string());
        ASSERT_TRUE(png.ok()) << png.error();
        EXPECT_GE(png.width(), pic.minWidth);
        if (pic.transparent) {
            EXPECT_TRUE(png.hasTransparency()) << "needs transparent surroundings";
        }
    }
}

TEST(Pictures, ShapesMatchHowTheGameDrawsThem) {
    std::uint32_t courtW = 0, courtH = 0, previewW = 0, previewH = 0;
    for (const auto& pic : pictures()) {
        SCOPED_TRACE(pic.name);
        PngFile png(picturePath(pic.name).string());
        ASSERT_TRUE(png.ok()) << png.error();
        switch (pic.shape) {
        case Shape::Square:
            EXPECT_EQ(png.width(), png.height());
            break;
        case Shape::CourtArt:
            EXPECT_LT(png.width(), png.height());
            if (courtW == 0) {
                courtW = png.width();
                courtH = png.height();
            }
            EXPECT_EQ(png.width(), courtW) << "court art shares one size";
            EXPECT_EQ(png.height(), courtH);
            break;
        case Shape::CardBack:
            EXPECT_NEAR(aspect(png), 2.0 / 3.0, 0.005);
            break;
        case Shape::Background:
            EXPECT_GE(png.width(), 1080u);
            EXPECT_GE(png.height(), 1920u);
            EXPECT_NEAR(aspect(png), 1080.0 / 1920.0, 0.01);
            break;
        case Shape::TallTile:
            EXPECT_NEAR(aspect(png), 170.0 / 300.0, 0.01);
            break;
        case Shape::FacePreview:
            EXPECT_NEAR(aspect(png), 2.0 / 3.0, 0.02);
            if (previewW == 0) {
                previewW = png.width();
                previewH = png.height();
            }
            EXPECT_EQ(png.width(), previewW) << "the previews share one size";
            EXPECT_EQ(png.height(), previewH);
            break;
        case Shape::Any:
            break;
        }
    }
}

TEST(Pictures, CourtArtFitsBelowTheCornerMarks) {
    // Court art is drawn (cardWidth - n) wide from 6 units above the bottom; its top must
    // stay below the corner suit, which reaches n + 2 units down from the top.
    const double cw = 720.0 * 7 / 53, ch = 1.5 * cw;
    const int n = int(ch / 3 - 2) * 3 / 4;
    PngFile png(picturePath("card_0_11.png").string());
    ASSERT_TRUE(png.ok()) << png.error();
    const double drawnHeight = int(cw - n) / aspect(png);
    EXPECT_LT(6 + drawnHeight, int(ch + 2) - (n + 2));
}

TEST(Pictures, HighlightsFitTheirTiles) {
    // The highlight is stretched to the tile plus 15 units each way.
    struct Case { const char* name; double w, h; };
    for (const Case& c : {Case{"bg_light.png", 170 + 15, 300 + 15}, Case{"bg_light1.png", 320 + 15, 230 + 15}}) {
        SCOPED_TRACE(c.name);
        PngFile png(picturePath(c.name).string());
        ASSERT_TRUE(png.ok()) << png.error();
        EXPECT_NEAR(aspect(png), c.w / c.h, 0.01);
    }
}

TEST(Pictures, SwitchAndTabPairsShareTheirSize) {
    for (auto pair : {std::make_pair("checkbox_bg.png", "checkbox_mask.png"),
                      std::make_pair("tab_select.png", "tab_unselect.png"),
                      std::make_pair("draw1.png", "draw3.png"), std::make_pair("face_k.png", "face_k_king.png")}) {
        SCOPED_TRACE(pair.first);
        PngFile a(picturePath(pair.first).string()), b(picturePath(pair.second).string());
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_EQ(a.width(), b.width());
        EXPECT_EQ(a.height(), b.height());
    }
}

TEST(Pictures, PicturesNamedByLayoutFilesAndCodeExist) {
    // Layout and string files under resources/ and the game's sources may name pictures
    // literally; each of those must be there too.
    auto named = picturesNamedUnder(resourceDir(), {".csb", ".json", ".xml", ".txt"});
    auto inCode = picturesNamedUnder(resourceDir().parent_path() / "src", {".cpp", ".h"});
    named.insert(inCode.begin(), inCode.end());
    for (const auto& name : named)
        EXPECT_TRUE(fs::exists(picturePath(name))) << "gameRes/" << name << " is named but missing";
}

TEST(Pictures, WholeSetStaysSmall) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(resourceDir() / "gameRes"))
        if (entry.is_regular_file())
            total += entry.file_size();
    EXPECT_LT(total, 15u * 1024 * 1024);
}

TEST(PngFileCheck, RefusesDamagedFiles) {
    const auto good = readBytes(picturePath("suit0.png"));
    ASSERT_TRUE(PngFile::fromBytes(good).ok());

    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    std::vector<Case> cases;
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)});
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"flipped bit", flipped});
    auto noEnd = std::vector<std::uint8_t>(good.begin(), good.end() - 12);
    cases.push_back({"no IEND", noEnd});
    auto trailing = good;
    trailing.push_back(0);
    cases.push_back({"bytes after IEND", trailing});
    auto notPng = good;
    notPng[1] = 'J';
    cases.push_back({"wrong signature", notPng});
    cases.push_back({"empty", {}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PngFile png = PngFile::fromBytes(c.bytes);
        EXPECT_FALSE(png.ok());
        EXPECT_EQ(png.width(), 0u);
    }
}
