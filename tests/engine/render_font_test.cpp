#include "engine/nodes/TextContent.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

using engine::FontLibrary;
using engine::TextCache;

TEST(RenderFont, GameFontNamesResolveToLiberationSans) {
    FontLibrary& fonts = FontLibrary::instance();
    for (const char* name : {"Arial", "Liberation Sans", "Helvetica", "SomethingUnknown", ""}) {
        const std::string file = fonts.resolve(name);
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_NE(file.find("LiberationSans-Regular.ttf"), std::string::npos) << name << " -> " << file;
    }
    EXPECT_NE(fonts.resolve("Arial Bold").find("LiberationSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(fonts.resolve("DejaVu Sans").find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(fonts.fallbackFile().find("DejaVuSans.ttf"), std::string::npos);
}

// A font is found below a search folder however it lies there: in a folder below, in a folder
// reached through a link, or as a link to the file itself.
TEST(RenderFont, AFontIsFoundThroughFoldersAndLinks) {
    namespace fs = std::filesystem;
    FontLibrary& fonts = FontLibrary::instance();
    const std::string installed = fonts.resolve("Liberation Sans Bold");
    ASSERT_FALSE(installed.empty());
    struct Case {
        const char* what;
        const char* found;  // where the font is found, below the search folder
        void (*lay)(const std::string& root, const std::string& installed);
    };
    const Case cases[] = {
        {"in a folder below", "deep/er/LiberationSans-Bold.ttf",
         [](const std::string& root, const std::string& font) {
             fs::create_directories(root + "/deep/er");
             fs::copy_file(font, root + "/deep/er/LiberationSans-Bold.ttf");
         }},
        {"in a folder reached through a link", "linked/LiberationSans-Bold.ttf",
         [](const std::string& root, const std::string& font) {
             fs::create_directories(root + "/../real");
             fs::copy_file(font, root + "/../real/LiberationSans-Bold.ttf");
             fs::create_directory_symlink(root + "/../real", root + "/linked");
         }},
        {"as a link to the file", "LiberationSans-Bold.ttf",
         [](const std::string& root, const std::string& font) { fs::create_symlink(font, root + "/LiberationSans-Bold.ttf"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDirectory scratch("fonts");
        ASSERT_TRUE(scratch.ok());
        const std::string root = scratch.file("search");
        fs::create_directories(root);
        c.lay(root, installed);
        fonts.addSearchFolder(root);
        EXPECT_EQ(fonts.resolve("Liberation Sans Bold"), root + "/" + c.found);
    }
}

TEST(RenderFont, SuitSymbolsRenderInTheGameFont) {
    FontLibrary& fonts = FontLibrary::instance();
    for (const char* suit : {"\u2663", "\u2666", "\u2665", "\u2660", "10\u2665"}) {
        const std::string file = fonts.fileFor("Arial", suit);
        ASSERT_FALSE(file.empty());
        engine::Texture* t = TextCache::instance().render(file, 40, suit);
        ASSERT_NE(t, nullptr) << suit;
        EXPECT_GT(t->width(), 10) << suit;
        EXPECT_GT(t->height(), 30) << suit;
    }
}

TEST(RenderFont, TextMissingFromTheMainFontFallsBackToDejaVu) {
    // U+2654 (white chess king) is in DejaVu Sans but not in Liberation Sans.
    FontLibrary& fonts = FontLibrary::instance();
    const std::string file = fonts.fileFor("Arial", "K\u2654");
    EXPECT_NE(file.find("DejaVuSans.ttf"), std::string::npos) << file;
    EXPECT_NE(fonts.fileFor("Arial", "King").find("LiberationSans"), std::string::npos);
}

TEST(RenderFont, CacheReturnsTheSameTextureAndEvictsIdleOnes) {
    TextCache& cache = TextCache::instance();
    cache.clear();
    const std::string file = FontLibrary::instance().resolve("Arial");
    engine::Texture* a = cache.render(file, 20, "Score 120");
    EXPECT_EQ(cache.render(file, 20, "Score 120"), a);
    EXPECT_NE(cache.render(file, 21, "Score 120"), a);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.render(file, 20, ""), nullptr);
    cache.evictUnused(1000, 10);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(RenderFont, APartialFrameDropsOnlyTextsLastDrawnInPartialFrames) {
    TextCache& cache = TextCache::instance();
    cache.clear();
    const std::string file = FontLibrary::instance().resolve("Arial");
    // A label drawn in a whole frame, then outside the part that later frames renew; the
    // clock's earlier time, drawn in a partial frame and replaced since.
    cache.render(file, 20, "Moves")->markUsed(5, false);
    cache.render(file, 20, "0:07")->markUsed(6, true);
    cache.evictUnused(500, 10, true);
    EXPECT_EQ(cache.size(), 1u);
    cache.render(file, 20, "0:07");
    EXPECT_EQ(cache.size(), 2u) << "the clock's time was dropped (and comes back when drawn), the label kept";
    cache.evictUnused(600, 10, false);
    EXPECT_EQ(cache.size(), 0u) << "a whole frame drops every idle text";
}

TEST(RenderFont, WrappedTextBreaksIntoSeveralLines) {
    const std::string file = FontLibrary::instance().resolve("Arial");
    engine::Texture* one = TextCache::instance().render(file, 20, "a fairly long message that must wrap");
    engine::Texture* wrapped = TextCache::instance().render(file, 20, "a fairly long message that must wrap", 120,
                                                            engine::TextAlign::Center);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width(), 120);
    EXPECT_GE(wrapped->height(), one->height() * 2);
}

TEST(RenderFont, AMeasuredTextHasTheSizeItsPictureWillHave) {
    // Measured without a picture made (a text laid out before it shows), a text has the size
    // its rendering gets, wrapped or not, in every alignment; one refused measures nothing.
    const std::string file = FontLibrary::instance().resolve("Arial");
    const std::string longText = "Finish the game? Every card left goes home by itself, one after the other.";
    const struct {
        const char* what;
        int pixelSize;
        std::string text;
        int wrap;
        engine::TextAlign align;
    } cases[] = {
        {"one line", 22, "Score 120", 0, engine::TextAlign::Left},
        {"wrapped, centred", 26, longText, 300, engine::TextAlign::Center},
        {"wrapped, at the right", 31, longText, 211, engine::TextAlign::Right},
        {"lines of its own", 18, "first\nsecond line\nthird", 0, engine::TextAlign::Left},
        {"a wrap narrower than a letter", 30, longText, 5, engine::TextAlign::Left},
        {"larger than any picture", 1000, std::string(8000, 'W'), 0, engine::TextAlign::Left},
        {"nothing", 20, "", 100, engine::TextAlign::Left},
    };
    TextCache& cache = TextCache::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache.clear();
        int w = -1, h = -1;
        cache.measure(file, c.pixelSize, c.text, c.wrap, c.align, w, h);
        EXPECT_EQ(cache.size(), 0u) << "measuring keeps no picture";
        engine::Texture* shown = cache.render(file, c.pixelSize, c.text, c.wrap, c.align);
        EXPECT_EQ(w, shown ? shown->width() : 0);
        EXPECT_EQ(h, shown ? shown->height() : 0);
    }
    cache.clear();
}

TEST(RenderFont, SizesNoScreenCanShowStayWithinWholePixels) {
    // Infinite, huge and undefined sizes used to reach float-to-int conversions that are
    // undefined; the sanitizer build checks that none does now.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float size : {inf, -inf, nan, 1e30f, 0.0f, -5.0f}) {
        SCOPED_TRACE(size);
        engine::TextContent text;
        text.setText("Ace");
        text.setFontSize(size);
        EXPECT_GE(text.fontSize(), 1.0f);
        EXPECT_LE(text.fontSize(), 1024.0f);
        text.setWrapWidth(size);
        EXPECT_GE(text.wrapWidth(), 0.0f);
        EXPECT_LE(text.wrapWidth(), 16384.0f);
    }
    engine::Renderer renderer(nullptr);
    renderer.setDesignSize(720.0f, 1280.0f);
    renderer.pushClip(inf, nan, 1e30f, -inf);
    renderer.pushClip(-1e30f, 0.0f, inf, 10.0f);
    renderer.popClip();
    renderer.popClip();
}

TEST(RenderFont, TextBeyondAnyScreenIsRefusedBeforeRendering) {
    const std::string file = FontLibrary::instance().resolve("Arial");
    TextCache& cache = TextCache::instance();
    EXPECT_EQ(cache.render(file, 20, std::string(TextCache::kMaxTextBytes + 1, 'W')), nullptr);
    EXPECT_EQ(cache.render(file, 2000, "A"), nullptr);
    // A single line wider than the largest texture.
    EXPECT_EQ(cache.render(file, 200, std::string(4000, 'W')), nullptr);
    // Wrapping narrower than one letter is raised to the pixel size: every letter on its own
    // line, and still a texture of sane width.
    engine::Texture* narrow = cache.render(file, 20, "abc def", 1);
    ASSERT_NE(narrow, nullptr);
    EXPECT_LE(narrow->width(), 40);
    EXPECT_NE(cache.render(file, 20, std::string(TextCache::kMaxTextBytes / 4, 'W'), 400), nullptr);
    // Wrapped or broken into lines, a picture beyond any screen is refused before it is drawn.
    EXPECT_EQ(cache.render(file, 512, std::string(4000, 'W'), 8192), nullptr);
    EXPECT_EQ(cache.render(file, 400, "A" + std::string(3000, '\n') + "B"), nullptr);
}

TEST(RenderFont, AllCachedTextsTogetherStayWithinTheBudget) {
    const std::string file = FontLibrary::instance().resolve("Arial");
    TextCache& cache = TextCache::instance();
    cache.clear();
    // Distinct large texts, each well under the limit of one, drawn in the same frame.
    int refused = 0;
    for (int i = 0; i < 60 && refused == 0; ++i)
        refused += cache.render(file, 300, "W" + std::to_string(i) + std::string(8, 'W'), 0) == nullptr;
    EXPECT_EQ(refused, 1) << "the budget was never reached";
    EXPECT_LE(cache.bytes(), TextCache::kBudgetBytes);
    // In a later frame the texts not drawn since make way for new ones.
    cache.evictUnused(1, 1000);
    EXPECT_NE(cache.render(file, 300, "a new text", 0), nullptr);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
}
