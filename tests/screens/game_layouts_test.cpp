/*
 * Loads the game's layout files and checks that the node trees hold what the game relies on:
 * names, widget types, touch flags, stacking order and splash pictures. The expected nodes of the
 * main scene are built as name paths by a helper; the first test walks them level by level from
 * the loaded root and tests the type found at the end. The other tests load their own tree and
 * look at single properties, so no tree is shared between tests.
 */
#include "control/GameScene.h"
#include "engine/FileService.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Widget.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

using engine::Node;
using screenstest::ScreensTest;

namespace {

// The type a looked-up node must have. Any asks only that the node exists.
enum class Kind { Any, Widget, Image, Text, Button, List };

// A node the game looks up: its path of names from the file's root, one level at a time.
struct Named {
    std::vector<std::string> path;
    Kind kind;
};

// Tests by dynamic_cast, so a class derived from the wanted one passes too. Any accepts even a
// null node, which is why the caller checks presence separately.
bool isKind(const Node* node, Kind kind) {
    switch (kind) {
    case Kind::Any: return true;
    case Kind::Widget: return dynamic_cast<const engine::Widget*>(node) != nullptr;
    case Kind::Image: return dynamic_cast<const engine::ImageWidget*>(node) != nullptr;
    case Kind::Text: return dynamic_cast<const engine::TextWidget*>(node) != nullptr;
    case Kind::Button: return dynamic_cast<const engine::Button*>(node) != nullptr;
    case Kind::List: return dynamic_cast<const engine::ListView*>(node) != nullptr;
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can warn
    // when a new Kind lacks a case.
    return false;
}

// Containers have entries of their own besides being part of longer paths, so a lost container is
// reported itself along with everything below it.
std::vector<Named> gameSceneNodes() {
    std::vector<Named> nodes = {
        {{"splash_bg"}, Kind::Any},
        {{"splash_icon"}, Kind::Any},
        {{"background"}, Kind::Image},
        {{"effectsView"}, Kind::Widget},
        {{"top"}, Kind::Any},
        {{"bottom"}, Kind::Any},
    };
    const std::vector<std::string> content = {"effectsView", "winView", "winViewContent"};
    nodes.push_back({{"effectsView", "winView"}, Kind::Any});
    nodes.push_back({content, Kind::Any});
    // From the title row only the winRowBest cell is required, so it stays out of the loop over
    // full rows.
    nodes.push_back({{"effectsView", "winView", "winViewContent", "winTitleRow", "winRowBest"}, Kind::Text});
    // Three rows by three cells give nine paths, for example effectsView > winView >
    // winViewContent > winTimeRow > winRowValue.
    for (const char* row : {"winScoreRow", "winTimeRow", "winMovesRow"})
        for (const char* cell : {"winRowProperty", "winRowValue", "winRowBest"})
            nodes.push_back({{"effectsView", "winView", "winViewContent", row, cell}, Kind::Text});
    for (const char* win : {"menu_new_game_win", "menu_replay_game_win"}) {
        nodes.push_back({{"effectsView", "winView", "winViewContent", win}, Kind::Button});
        nodes.push_back({{"effectsView", "winView", "winViewContent", win, "txt"}, Kind::Text});
    }
    for (const char* value : {"score_moves", "score_points", "score_time"}) {
        nodes.push_back({{"top", value}, Kind::Text});
        nodes.push_back({{"top", std::string(value) + "_title"}, Kind::Text});
    }
    // Each stem gives three nested nodes: menu_hint yields bottom > menu_hint, then menu_hint_btn
    // inside it, then that button's txt.
    for (const char* stem : {"menu_stats", "menu_settings", "menu_game", "menu_hint", "menu_undo"}) {
        const std::string button = std::string(stem) + "_btn";
        nodes.push_back({{"bottom", stem}, Kind::Widget});
        nodes.push_back({{"bottom", stem, button}, Kind::Button});
        nodes.push_back({{"bottom", stem, button, "txt"}, Kind::Text});
    }
    return nodes;
}

class GameLayoutsTest : public ScreensTest {};

} // namespace

TEST_F(GameLayoutsTest, EveryNodeTheGameLooksUpIsThere) {
    struct File {
        const char* name;
        std::vector<Named> nodes;
    };
    const File files[] = {
        {"GameScene.csb", gameSceneNodes()},
        {"GameSubPopView.csb", {{{"listview"}, Kind::List}}},
        {"subpopItem.csb", {{{"item"}, Kind::Widget}, {{"item", "txt"}, Kind::Text}}},
    };
    for (const File& file : files) {
        engine::Widget* root = engine::LayoutLoader::load(file.name);
        // A file that fails to load ends the test here, as the walk needs a root; node failures
        // below use EXPECT, so one run lists them all.
        ASSERT_NE(root, nullptr) << file.name;
        for (const Named& named : file.nodes) {
            const Node* node = root;
            std::string where = file.name;
            for (const std::string& name : named.path) {
                // Once a name is not found, node stays null for the rest of the path while the
                // text keeps growing, so the message shows the full path wanted, not the level
                // where it broke.
                node = node ? node->childByName(name) : nullptr;
                where += " > " + name;
            }
            EXPECT_NE(node, nullptr) << where << " is missing";
            // A null node passes here, so a missing node is reported once, as missing, and not
            // also as the wrong kind.
            EXPECT_TRUE(node == nullptr || isKind(node, named.kind)) << where << " is of the wrong kind";
        }
    }
}

TEST_F(GameLayoutsTest, TheMenuEntryTakesTouchesAndClonesWithItsLabel) {
    engine::Widget* root = engine::LayoutLoader::load("subpopItem.csb");
    ASSERT_NE(root, nullptr);
    auto* item = dynamic_cast<engine::Widget*>(root->childByName("item"));
    ASSERT_NE(item, nullptr);
    engine::Widget* copy = item->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTouchEnabled());
    // The label must be a direct child of the copy under the same name, so the clone has to carry
    // children along.
    EXPECT_NE(dynamic_cast<engine::TextWidget*>(copy->childByName("txt")), nullptr);
    EXPECT_EQ(copy->contentSize().width, item->contentSize().width);
}

TEST_F(GameLayoutsTest, TheTableAreaTakesTouchesAndTheSplashLiesOverEverything) {
    engine::Widget* root = engine::LayoutLoader::load("GameScene.csb");
    ASSERT_NE(root, nullptr);
    // The root gets its size before the layout pass, because the table area's expected 720 x 1280
    // is measured after that pass.
    root->setContentSize(engine::Size(720, 1280));
    engine::LayoutPass::apply(root);
    auto* table = dynamic_cast<engine::Widget*>(root->childByName("effectsView"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isTouchEnabled());
    EXPECT_EQ(table->contentSize().width, 720);
    EXPECT_EQ(table->contentSize().height, 1280);
    for (const char* stem : {"menu_stats", "menu_settings", "menu_game", "menu_hint", "menu_undo"}) {
        auto* entry = dynamic_cast<engine::Widget*>(root->childByName("bottom")->childByName(stem));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isTouchEnabled()) << stem;
    }
    const int splash = root->childByName("splash_bg")->localZOrder();
    for (Node* child : root->children()) {
        if (child->name() != "splash_bg" && child->name() != "splash_icon") {
            // The comparison is strict: a sibling with the same z order as splash_bg fails as
            // well.
            EXPECT_LT(child->localZOrder(), splash) << child->name();
        }
    }
    // The win view has to be hidden as loaded, with no game code having run.
    EXPECT_FALSE(root->childByName("effectsView")->childByName("winView")->isVisible());
}

// The window decodes the splash's pictures while it opens (GameScene::kSplashPictures): they
// are the pictures the splash shows, all of them.
TEST_F(GameLayoutsTest, TheSplashShowsThePicturesDecodedWhileTheWindowOpens) {
    engine::Widget* root = engine::LayoutLoader::load(GameScene::kLayoutFile);
    ASSERT_NE(root, nullptr);
    const engine::FileService& files = engine::FileService::instance();
    std::set<std::string> shown;
    // Nodes still to visit, used as a stack. The visiting order does not matter, since the
    // pictures end up in a set. A splash node missing from the layout enters as null and is caught
    // when popped.
    std::vector<const Node*> open = {root->childByName("splash_bg"), root->childByName("splash_icon")};
    while (!open.empty()) {
        const Node* node = open.back();
        open.pop_back();
        ASSERT_NE(node, nullptr);
        if (const auto* image = dynamic_cast<const engine::ImageWidget*>(node))
            if (!image->pictureFile().empty())
                shown.insert(files.fullPath(image->pictureFile()));
        for (const Node* child : node->children())
            open.push_back(child);
    }
    std::set<std::string> ahead;
    for (const char* name : GameScene::kSplashPictures)
        ahead.insert(files.fullPath(name));
    // Set equality works both ways: a picture shown but not listed fails, and so does one listed
    // but not shown.
    EXPECT_EQ(shown, ahead);
    // Names resolving to the same path collapse into one set entry, so three names giving two
    // paths would fail this count.
    EXPECT_EQ(ahead.size(), std::size(GameScene::kSplashPictures)) << "every picture decoded ahead is found";
}
