/*
 * Checks the layout loader from both sides: a sample file that must become a tree of named
 * widgets, and damaged or excessive input that must give a null root and a message on stderr. The
 * sample fixture loads the tree, takes a reference, sizes the root and then runs
 * LayoutPass::apply, because fractions can only resolve once the parent's size is known. Changing
 * the root's size later needs another apply. Refusals are observed by capturing stderr around the
 * load, and tests that end up with a tree reset the Director afterwards.
 */
#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"

#include "support/HostileFiles.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

using namespace engine;

namespace {

const std::string kSample = std::string(QM_TEST_DATA) + "/engine/layout/sample.csb";

// Loads the sample layout sized to 720 x 1280 and runs the layout pass.
class LayoutSample : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = LayoutLoader::load(kSample);
        ASSERT_NE(root_, nullptr);
        // The fixture holds its own reference so that the tree lasts until TearDown, whoever else
        // lets go of it.
        root_->retain();
        root_->setContentSize(Size(720, 1280));
        LayoutPass::apply(root_);
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and root_ is null then.
        if (root_)
            root_->release();
        Director::instance()->reset();
    }

    // Goes down one level for each name, since childByName looks at direct children only. A
    // missing name records a failure and leaves n null; the remaining steps then skip the lookup,
    // and the caller gets null instead of a crash inside this helper.
    Node* find(Node* from, std::initializer_list<const char*> path) {
        Node* n = from;
        for (const char* name : path) {
            n = n ? n->childByName(name) : nullptr;
            EXPECT_NE(n, nullptr) << "missing node " << name;
        }
        return n;
    }

    Widget* root_ = nullptr;
};

} // namespace

TEST_F(LayoutSample, EveryNodeIsFoundByNameWithItsKind) {
    EXPECT_EQ(root_->name(), "root");
    EXPECT_EQ(root_->anchorPoint(), Vec2(0, 0));
    EXPECT_NE(dynamic_cast<ImageWidget*>(find(root_, {"background"})), nullptr);
    EXPECT_NE(dynamic_cast<TextWidget*>(find(root_, {"top", "score_moves"})), nullptr);
    EXPECT_NE(dynamic_cast<TextWidget*>(find(root_, {"top", "score_points_title"})), nullptr);
    EXPECT_NE(dynamic_cast<Button*>(find(root_, {"bottom", "menu_undo", "menu_undo_btn"})), nullptr);
    EXPECT_NE(dynamic_cast<TextWidget*>(find(root_, {"bottom", "menu_undo", "menu_undo_btn", "txt"})), nullptr);
    ListView* list = dynamic_cast<ListView*>(find(root_, {"listview"}));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tag(), 42);
    EXPECT_FALSE(list->isScrollBarEnabled());
    EXPECT_FLOAT_EQ(list->itemMargin(), 2.0f);
    EXPECT_EQ(list->items().size(), 3u);
    EXPECT_NE(find(root_, {"listview", "won", "value_txt"}), nullptr);
    EXPECT_NE(dynamic_cast<Button*>(list->itemByName("resetBtn")), nullptr);
}

TEST_F(LayoutSample, FractionsResolveAgainstTheParent) {
    // Expected position and size in the parent's units. A negative w skips both size checks; the
    // two text entries use it, so only their positions are compared.
    struct Expect {
        std::initializer_list<const char*> path;
        float x, y, w, h;
    };
    // Each entry is measured in its direct parent, not in the root. menu_undo_btn sits at x 72,
    // half of menu_undo's width of 144, and at y 76.8, which is 0.6 of its height of 128.
    const Expect cases[] = {
        {{"background"}, 0, 0, 720, 1280},
        {{"top"}, 360, 1280, 720, 120},
        {{"top", "score_moves"}, 180, 60, -1, -1},
        {{"top", "score_points_title"}, 540, 60, -1, -1},
        {{"bottom"}, 360, 0, 720, 128},
        {{"bottom", "menu_undo"}, 648, 64, 144, 128},
        {{"bottom", "menu_undo", "menu_undo_btn"}, 72, 76.8f, 64, 64},
        {{"listview"}, 360, 640, 400, 640},
    };
    for (const Expect& c : cases) {
        Node* n = find(root_, c.path);
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(n->positionX(), c.x) << n->name();
        EXPECT_FLOAT_EQ(n->positionY(), c.y) << n->name();
        if (c.w >= 0) {
            EXPECT_FLOAT_EQ(n->contentSize().width, c.w) << n->name();
            EXPECT_FLOAT_EQ(n->contentSize().height, c.h) << n->name();
        }
    }
    // List items take their width from the list once it is laid out, and stack from its top.
    ListView* list = static_cast<ListView*>(root_->childByName("listview"));
    EXPECT_FLOAT_EQ(list->itemAt(0)->contentSize().width, 400.0f);
    EXPECT_FLOAT_EQ(list->itemAt(0)->boundingBox().maxY(), 640.0f);
    // The second item's top lies below the first item and the margin of 2: 640 - 538 = 102, so the
    // first item is 100 high.
    EXPECT_FLOAT_EQ(list->itemAt(1)->boundingBox().maxY(), 538.0f);
}

TEST_F(LayoutSample, ResizingTheRootAndLayingOutAgainFollows) {
    // The new width only reaches the children through the second apply: "top" moves to half of
    // 591, which is 295.5, and the background widens to the full 591.
    root_->setContentSize(Size(591, 1280));
    LayoutPass::apply(root_);
    EXPECT_FLOAT_EQ(root_->childByName("top")->positionX(), 295.5f);
    EXPECT_FLOAT_EQ(root_->childByName("background")->contentSize().width, 591.0f);
}

TEST_F(LayoutSample, LooksComeFromTheFile) {
    // The static casts in this test rely on the widget kinds that the first test establishes with
    // dynamic_cast.
    TextWidget* moves = static_cast<TextWidget*>(find(root_, {"top", "score_moves"}));
    EXPECT_EQ(moves->text(), "0");
    EXPECT_FLOAT_EQ(moves->fontSize(), 30.0f);
    EXPECT_EQ(moves->textColor(), Rgba8(255, 255, 0, 255));
    Widget* undo = static_cast<Widget*>(find(root_, {"bottom", "menu_undo"}));
    EXPECT_TRUE(undo->isTouchEnabled());
    EXPECT_FALSE(static_cast<Widget*>(root_->childByName("top"))->isTouchEnabled());
    EXPECT_TRUE(static_cast<Widget*>(find(root_, {"bottom", "menu_undo", "menu_undo_btn"}))->isTouchEnabled());
    EXPECT_EQ(static_cast<Button*>(find(root_, {"bottom", "menu_undo", "menu_undo_btn"}))->titleText()->text(), "Undo");
}

namespace {

// One refused input. The name also becomes the suffix of the generated test name, so it must be
// unique and made of letters, digits and underscores. The diagnostic is a fragment that the
// message has to contain, not the whole message.
struct BadLayout {
    const char* name;
    const char* text;
    const char* diagnostic;
};

class LayoutRefused : public ::testing::TestWithParam<BadLayout> {
protected:
    void TearDown() override { Director::instance()->reset(); }
};

} // namespace

TEST_P(LayoutRefused, GivesNullAndOneDiagnosticLine) {
    const BadLayout& c = GetParam();
    ::testing::internal::CaptureStderr();
    // c.text is a C string, so the "binary" case reaches the loader only up to its first zero
    // byte.
    Widget* root = LayoutLoader::loadFromText(c.text, "broken.csb");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(err.rfind("layout: broken.csb: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.diagnostic), std::string::npos) << err;
    // Counting newlines catches both a second message and a line left without its end.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The expected fragment shows which stage refuses the input. 1e999 is too large even for a double
// and already fails as JSON, whereas 1e300 parses, lies beyond the range of float and is caught by
// the check on "fontSize". A repeated key also counts as invalid JSON. For "bad_child" the
// fragment "/a" is the path to the child whose tag is a string, so errors below the root must say
// where they are.
INSTANTIATE_TEST_SUITE_P(
    Files, LayoutRefused,
    ::testing::Values(
        BadLayout{"empty", "", "not valid JSON"},
        BadLayout{"truncated", "{\"root\": {\"kind\": \"layout\", \"children\": [", "not valid JSON"},
        BadLayout{"binary", "\x89PNG\r\n\x1a\n\x00\x00", "not valid JSON"}, BadLayout{"array", "[1, 2, 3]", "\"root\""},
        BadLayout{"no_root", "{\"format\": \"quillmere-layout\"}", "\"root\""},
        BadLayout{"wrong_format", "{\"format\": \"other\", \"root\": {}}", "format"},
        BadLayout{"wrong_version", "{\"version\": 3, \"root\": {}}", "version"},
        BadLayout{"unknown_kind", "{\"root\": {\"kind\": \"sprite3d\"}}", "unknown kind"},
        BadLayout{"name_not_string", "{\"root\": {\"name\": 5}}", "\"name\""},
        BadLayout{"bad_percentage", "{\"root\": {\"size\": [\"50 percent\", 10]}}", "\"size\""},
        BadLayout{"short_position", "{\"root\": {\"position\": [1]}}", "\"position\""},
        BadLayout{"colour_out_of_range", "{\"root\": {\"color\": [0, 300, 0]}}", "\"color\""},
        BadLayout{"children_not_array", "{\"root\": {\"children\": {}}}", "children"},
        BadLayout{"bad_child", "{\"root\": {\"children\": [{\"name\": \"a\", \"tag\": \"x\"}]}}", "/a"},
        BadLayout{"duplicate_key", "{\"root\": {\"name\": \"a\", \"name\": \"b\"}}", "not valid JSON"},
        // Values a damaged installation can hold that would cost gigabytes or reach undefined
        // conversions: each is refused with the usual one line.
        BadLayout{"huge_font", "{\"root\": {\"kind\": \"text\", \"text\": \"A\", \"fontSize\": 2000}}", "\"fontSize\""},
        BadLayout{"zero_font", "{\"root\": {\"kind\": \"text\", \"fontSize\": 0}}", "\"fontSize\""},
        BadLayout{"infinite_font", "{\"root\": {\"kind\": \"text\", \"fontSize\": 1e999}}", "not valid JSON"},
        BadLayout{"font_beyond_float", "{\"root\": {\"kind\": \"text\", \"fontSize\": 1e300}}", "\"fontSize\""},
        BadLayout{"wrap_at_one", "{\"root\": {\"kind\": \"text\", \"text\": \"AB\", \"wrapWidth\": 1}}",
                  "\"wrapWidth\""},
        BadLayout{"negative_wrap", "{\"root\": {\"kind\": \"text\", \"wrapWidth\": -5}}", "\"wrapWidth\""},
        BadLayout{"infinite_size", "{\"root\": {\"size\": [1e999, 10]}}", "not valid JSON"},
        BadLayout{"huge_position", "{\"root\": {\"position\": [10, -1e12]}}", "\"position\""},
        BadLayout{"huge_percentage", "{\"root\": {\"size\": [\"1e30%\", 10]}}", "\"size\""},
        BadLayout{"nan_percentage", "{\"root\": {\"size\": [\"nan%\", 10]}}", "\"size\""},
        BadLayout{"infinite_scale", "{\"root\": {\"scale\": -1e999}}", "not valid JSON"},
        BadLayout{"huge_scale_pair", "{\"root\": {\"scale\": [1, 1000]}}", "\"scale\""},
        BadLayout{"huge_anchor", "{\"root\": {\"anchor\": [1e20, 0]}}", "\"anchor\""},
        BadLayout{"huge_rotation", "{\"root\": {\"rotation\": 1e30}}", "\"rotation\""},
        BadLayout{"negative_margin", "{\"root\": {\"kind\": \"listview\", \"itemMargin\": -1}}", "\"itemMargin\""}),
    [](const ::testing::TestParamInfo<BadLayout>& i) { return std::string(i.param.name); });

TEST(LayoutFile, TextsAndWidgetCountsBeyondAnyScreenAreRefused) {
    // A single text of 1,048,576 letters, to exceed what one text may hold.
    const std::string longText = "{\"root\": {\"kind\": \"text\", \"text\": \"" + std::string(1 << 20, 'W') + "\"}}";
    std::string many = "{\"root\": {\"kind\": \"listview\", \"children\": [";
    // 5000 small widgets exceed the permitted number, although each is harmless by itself. The
    // comma goes in front of each element but the first, because JSON allows none after the last.
    for (int i = 0; i < 5000; ++i)
        many += std::string(i ? "," : "") + "{\"kind\": \"widget\", \"size\": [10, 10]}";
    many += "]}}";
    // Texts that would cover some 400 screens together (each alone is allowed): every text is
    // rendered to be measured and drawn, so the file is refused before any is.
    auto texts = [](int count) {
        // Builds a layout with count texts of 100 letters at font size 100, so that the same text
        // can be tried in a refused and in an accepted number.
        std::string file = "{\"root\": {\"kind\": \"layout\", \"children\": [";
        for (int i = 0; i < count; ++i)
            file += std::string(i ? "," : "") + "{\"kind\": \"text\", \"fontSize\": 100, \"text\": \"" +
                    std::string(100, 'W') + "\"}";
        return file + "]}}";
    };
    const std::string large = texts(400);
    for (const std::string& text : {longText, many, large}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LayoutLoader::loadFromText(text, "broken.csb"), nullptr);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err.substr(0, 200);
        EXPECT_TRUE(err.find("\"text\" is longer") != std::string::npos || err.find("widgets") != std::string::npos ||
                    err.find("million pixels") != std::string::npos)
            << err.substr(0, 200);
    }
    // Eight of the same texts load, so the refusal of 400 comes from their total and not from any
    // one of them.
    EXPECT_NE(LayoutLoader::loadFromText(texts(8), "eight.csb"), nullptr);
    Director::instance()->reset();
}

// Here 1500 items must be accepted, well under the 5000 that the previous test sees refused.
TEST(LayoutFile, ALongListIsLaidOutWithItsItemsInOrder) {
    std::string list = "{\"root\": {\"kind\": \"listview\", \"size\": [100, 50], \"itemMargin\": 2, \"children\": [";
    for (int i = 0; i < 1500; ++i)
        list += std::string(i ? "," : "") + "{\"kind\": \"widget\", \"size\": [10, 10]}";
    list += "]}}";
    // No layout pass is run in this test, so the items must be stacked without one by the time
    // they are queried.
    Widget* root = LayoutLoader::loadFromText(list, "list.csb");
    ASSERT_NE(root, nullptr);
    ListView* view = dynamic_cast<ListView*>(root);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->items().size(), 1500u);
    // The margin lies between items and not after the last: 15000 for the items plus 2998 for 1499
    // gaps gives 17998.
    EXPECT_FLOAT_EQ(view->itemsHeight(), 1500 * 10 + 1499 * 2);
    // Items hang from the top, each 12 units below the one before.
    EXPECT_FLOAT_EQ(view->itemAt(0)->position().y - view->itemAt(1)->position().y, 12.0f);
    // The same distance is checked far down the list, where an error that builds up from item to
    // item would show.
    EXPECT_FLOAT_EQ(view->itemAt(1000)->position().y - view->itemAt(1001)->position().y, 12.0f);
    Director::instance()->reset();
}

// Puts one kind of unsuitable file after another at the same path. For each of them the loader
// must return null and print a single line.
TEST(LayoutFile, WhatIsNoLayoutFileIsRefusedWithoutBeingRead) {
    const testsupport::ScratchDirectory scratch("layout");
    const std::string path = scratch.file("hostile.csb");
    // One byte over the limit is the smallest size that has to be refused.
    const long long tooLarge = static_cast<long long>(LayoutLoader::kMaxFileSize) + 1;
    for (hostile::Kind kind : hostile::kAllKinds) {
        SCOPED_TRACE(hostile::nameOf(kind));
        // The text passed in is well-formed JSON with a root, so a refusal is about the file
        // itself and not about a syntax error.
        ASSERT_TRUE(hostile::make(kind, path, "{\"root\": {}}", tooLarge));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LayoutLoader::load(path), nullptr);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    hostile::removeAll(path);
}

TEST(LayoutFile, MissingFileIsRefusedCleanly) {
    ::testing::internal::CaptureStderr();
    Widget* root = LayoutLoader::load("no/such/Layout.csb");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr);
    // The message must repeat the path as it was given, so that a reader can tell which layout is
    // absent.
    EXPECT_NE(err.find("layout: no/such/Layout.csb: file not found"), std::string::npos) << err;
}

// Wraps an empty object in 200 levels of children. The two loops open and close the same number of
// brackets, which keeps the JSON balanced, so the refusal has to come from the depth. Without a
// limit, a loader that recurses once per level could exhaust the stack on deeper input.
TEST(LayoutFile, DeepNestingIsRefusedNotOverflowed) {
    std::string text = "{\"root\": ";
    for (int i = 0; i < 200; ++i)
        text += "{\"children\": [";
    text += "{}";
    for (int i = 0; i < 200; ++i)
        text += "]}";
    text += "}";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LayoutLoader::loadFromText(text, "deep.csb"), nullptr);
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

// Unlike the faults above, a picture that cannot be found does not cost the whole tree. The widget
// stays reachable by name, so code that looks it up still works, and the picture's path appears on
// stderr.
TEST(LayoutFile, MissingPictureKeepsTheWidgetAndSaysSo) {
    ::testing::internal::CaptureStderr();
    Widget* root = LayoutLoader::loadFromText(
        "{\"root\": {\"children\": [{\"kind\": \"image\", \"name\": \"bg\", \"picture\": \"gameRes/none.png\"}]}}",
        "pictures.csb");
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->childByName("bg"), nullptr);
    EXPECT_NE(err.find("gameRes/none.png"), std::string::npos);
    Director::instance()->reset();
}
