#include "services/i18n/I18nManager.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/Widget.h"
#include "screens_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Node;
using engine::TextWidget;
using screenstest::ScreensTest;

namespace {

// The pill of a pill button picture is 284 of its 300 units wide; labels keep 8 clear each side.
constexpr float kPillWidth = 284.0f / 300.0f;
constexpr float kPillMargin = 16.0f;

// A text of the game scene's layout (by its path of names), the keys shown in it, and the
// widest it may be.
struct Room {
    std::vector<std::string> path;
    std::vector<const char*> keys;
    float width;
};

Node* find(Node* root, const std::vector<std::string>& path) {
    Node* node = root;
    for (const std::string& name : path)
        node = node ? node->childByName(name) : nullptr;
    return node;
}

class GameTextsFit : public ScreensTest {
protected:
    // Every language's texts of each room, set in turn.
    void checkRooms(const char* file, const std::vector<Room>& rooms) {
        engine::Widget* root = engine::LayoutLoader::load(file);
        ASSERT_NE(root, nullptr) << file;
        root->setContentSize(engine::Size(720, 1280));
        engine::LayoutPass::apply(root);
        for (const Room& room : rooms) {
            auto* text = dynamic_cast<TextWidget*>(find(root, room.path));
            ASSERT_NE(text, nullptr) << file << " " << room.path.back();
            for (const char* language : screenstest::kLanguages)
                for (const char* key : room.keys) {
                    const std::string& value = strings_.getString(key, language);
                    ASSERT_FALSE(value.empty()) << language << " " << key;
                    text->setText(value);
                    EXPECT_LE(text->contentSize().width, room.width)
                        << language << " " << key << " \"" << value << "\" in " << room.path.back();
                }
        }
    }

    i18n::I18nManager strings_;
};

} // namespace

TEST_F(GameTextsFit, TheScoreBarTheBottomMenuAndTheWinPanelHoldEveryLanguage) {
    const std::vector<std::string> content = {"effectsView", "winView", "winViewContent"};
    auto in = [&](std::vector<std::string> rest) {
        std::vector<std::string> path = content;
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    };
    std::vector<Room> rooms = {
        // A third of the screen's width for each caption.
        {{"top", "score_moves_title"}, {"score_moves"}, 230},
        {{"top", "score_points_title"}, {"score_points"}, 230},
        {{"top", "score_time_title"}, {"score_time"}, 230},
        // The headline on the banner's band, the best column's title inside the panel's rim,
        // the row names clear of this game's values.
        {in({"winHeadline"}), {"win_title"}, 460},
        {in({"winTitleRow", "winRowBest"}), {"score_best"}, 180},
        {in({"winScoreRow", "winRowProperty"}), {"score_points"}, 220},
        {in({"winTimeRow", "winRowProperty"}), {"score_time"}, 220},
        {in({"winMovesRow", "winRowProperty"}), {"score_moves"}, 220},
        {in({"menu_new_game_win", "txt"}), {"menu_new"}, 280 * kPillWidth - kPillMargin},
        {in({"menu_replay_game_win", "txt"}), {"menu_replay"}, 280 * kPillWidth - kPillMargin},
    };
    // Each bottom entry is 144 wide; its label keeps clear of its neighbours'.
    const char* const stems[] = {"menu_stats", "menu_settings", "menu_game", "menu_hint", "menu_undo"};
    const char* const labels[] = {"stats", "setting", "game", "hint", "undo"};
    for (int i = 0; i < 5; ++i)
        rooms.push_back({{"bottom", stems[i], std::string(stems[i]) + "_btn", "txt"}, {labels[i]}, 138});
    // The hint entry's label while a hint is being searched.
    rooms.push_back({{"bottom", "menu_hint", "menu_hint_btn", "txt"}, {"hint_thinking"}, 138});
    checkRooms("GameScene.csb", rooms);
}

TEST_F(GameTextsFit, TheGameMenuEntriesHoldEveryLanguage) {
    checkRooms("subpopItem.csb",
               {{{"item", "txt"}, {"menu_draw1", "menu_draw3", "menu_new", "menu_replay", "menu_deal_number", "help", "custom_cancel"}, 600}});
}
