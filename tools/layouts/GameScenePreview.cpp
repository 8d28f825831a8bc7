/*
 * Draws the game scene headless in a list of fixed situations and saves each as a picture.
 * writeAll moves the writable directory to a scratch one, then calls writeShot for the wanted
 * entries. Each shot opens its own runner, sets the language, loads and fills the layout, builds a
 * table and draws its piles into the effects view, then opens the win panel, menu or help if
 * asked, steps past the animation and takes the screenshot. The Director and the runner are shared
 * by nothing between shots: both are reset or closed at the end of a completed one.
 */
#include "GameScenePreview.h"

#include "services/i18n/I18nManager.h"
#include "control/BottomMenu.h"
#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "model/Deck.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "screens/GameMenuHost.h"
#include "screens/GameSubPopView.h"
#include "screens/HelpView.h"
#include "screens/StatsManager.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "table/SLayout.h"
#include "table/TableRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace engine;

using screens::localised;
using screens::setTextOf;

namespace {

constexpr float kDesignHeight = 1280.0f;
// The frame counts below are multiples of this step: 75 frames are 2.5 s, 12 are 0.4 s and 10 are
// a third of a second.
constexpr double kFrame = 1.0 / 30.0;

// HelpScoring is the help screen scrolled to its scoring section, HelpEnd to the end of its list.
enum class Picture { Splash, Table, Win, Menu, Help, HelpScoring, HelpEnd };

// file is both the name tested by the caller's filter and the name written under the output
// directory; view picks what is opened over the table.
struct Shot {
    const char* file;
    const char* language;
    int width;
    int height;
    Picture view;
};

// The menu's host for a picture: every choice does nothing.
class StillMenuHost : public GameMenuHost {
public:
    void setDrawThree(bool) override {}
    void newGame() override {}
    void replay() override {}
    void askForDealNumber() override {}
    void openHelp() override {}
    void resetFoundationStreak() override {}
    void requestAdvertisement() override {}
    int menuNewGameCount() const override { return 0; }
    void setMenuNewGameCount(int) override {}
};

// The texts the game scene puts in its layout, and a game in progress on the score bar.
void setSceneTexts(Node* root) {
    Node* top = root->childByName("top");
    // The two arrays share one index. Each key names two nodes: the plain one takes the value, the
    // one ending in _title takes the translated label.
    const char* const scoreKeys[] = {"score_moves", "score_points", "score_time"};
    const char* const scoreValues[] = {"24", "135", "3:42"};
    for (int i = 0; i < 3; ++i) {
        setTextOf(top, (std::string(scoreKeys[i]) + "_title").c_str(), localised(scoreKeys[i]));
        setTextOf(top, scoreKeys[i], scoreValues[i]);
    }
    // The bottom menu labelled and fitted as the game does it.
    BottomMenu().attach(root, nullptr);
    Node* win = root->childByName("effectsView")->childByName("winView")->childByName("winViewContent");
    setTextOf(win->childByName("menu_new_game_win"), "txt", localised("menu_new"));
    setTextOf(win->childByName("menu_replay_game_win"), "txt", localised("menu_replay"));
}

// A pile as the table shows it from above, centred on p.
void addPile(Node* area, TableRenderer& renderer, const SLayout& layout, const Deck& deck, const Vec2& p, int z) {
    DrawNode* node = DrawNode::create();
    // The casts drop fractions, so a card 100.7 wide gives a node 102 wide, not 102.7.
    node->setContentSize(Size(static_cast<float>(static_cast<int>(layout.cardWidth + 2.0f)),
                              static_cast<float>(static_cast<int>(layout.cardHeight + 2.0f))));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setLineWidth(2.0f);
    node->setPosition(p);
    // Drawn at the node's own origin; the node's position and centre anchor are what bring the
    // pile to p.
    renderer.drawDeckCompact(deck, Vec2(0.0f, 0.0f), node);
    area->addChild(node, z);
}

// The table's spots, then its piles: the tableau fanned down, the others as their top card.
void addTable(Node* area, TableRenderer& renderer, const SLayout& layout, STable& table) {
    DrawNode* spots = DrawNode::create();
    spots->setLineWidth(2.0f);
    renderer.drawTableSpots(spots);
    area->addChild(spots, 0);
    for (int pile = 0; pile < SLayout::kPileCount; ++pile) {
        const Deck& deck = *table.getDeck(pile);
        if (!STable::isInTableau(pile)) {
            // An empty pile outside the tableau shows just its spot, except pile 12, which is
            // drawn even without cards.
            if (deck.getCardsCount() > 0 || pile == 12)
                addPile(area, renderer, layout, deck, layout.deckLoc[pile], 2);
            continue;
        }
        const int count = deck.getCardsCount();
        // Index 0 is the front card, so the loop goes from the back forwards. With three cards,
        // index 2 gets layer 2 and index 0 gets layer 4, on top of the others.
        for (int i = count - 1; i >= 0; --i) {
            // Each card becomes a deck of its own, so it can carry its own open or closed state
            // and its own place in the fan.
            Deck one(std::vector<Card>{deck.getCardAt(i)});
            one.setOpenCardsCount(deck.isCardOpen(i) ? 1 : 0);
            const Vec2 p(layout.deckLoc[pile].x, layout.deckLoc[pile].y - layout.computeDeckYOffset(deck, i));
            addPile(area, renderer, layout, one, p, 2 + (count - 1 - i));
        }
    }
}

// A won game: every card on its foundation, with a score, a time and 118 moves. The last King
// waits in the stock, which is turned over 117 times before the King goes home.
void winGame(STable& table) {
    table.reset();
    table.getGameDeck()->clear();
    for (int suit = 0; suit < 4; ++suit) {
        Deck* foundation = table.getDeck(suit);
        // Ranks go in from the highest down to 0. Suit 3 starts at 11 because its King is put in
        // the stock below: 13 + 13 + 13 + 12 cards here and that King make 52.
        for (int rank = suit == 3 ? 11 : 12; rank >= 0; --rank)
            foundation->addCard(Card(static_cast<CardEnum>(suit * 13 + rank)));
        foundation->setOpenCardsCount(foundation->getCardsCount());
    }
    table.getGameDeck()->addCard(Card(SPADES_KING));
    // With one card in the stock, draws and recycles take turns, beginning with a draw: 59 draws
    // and 58 recycles. The count must be odd, or the King would end in the stock and not on the
    // waste for the move below, which is the 118th.
    for (int i = 0; i < 117; ++i) {
        if (table.getGameDeck()->getCardsCount() > 0)
            table.play(new SMove(STable::kStock, 0, STable::kWaste));
        else
            table.play(new RecycleWasteMove());
    }
    table.play(new SMove(STable::kWaste, 0, 3));
    // Set after the moves, so that nothing they score can alter the figures shown.
    table.setPoints(685);
    table.setTime(263000);
}

// Earlier results: this game's time is a new best.
void storeEarlierWins() {
    Stats stats;
    stats.setGamesPlayed(9);
    stats.setGamesWon(4);
    stats.setBestPoints(740);
    // Must equal the time set in winGame for the win to match the best time. The other two bests
    // stay out of reach: 740 points against 685, and 104 moves against 118.
    stats.setBestTime(263000);
    stats.setBestMoves(104);
    // Totals that nine games could have given: the statistics loader refuses a record whose
    // best game is longer than all its games together.
    stats.setTimePlayedSec(9 * 263000);
    stats.setTotalMoves(9 * 104);
    if (!JSONStorage::saveStats(stats, false))
        std::fprintf(stderr, "could not write the earlier results; the win panel shows no best values\n");
}

// The scroll offset that brings the named item of a list to its top.
float scrollOffsetOf(const ListView* list, const char* name) {
    // Adds up the items before the named one, each with the margin after it: heights 100 and 60
    // with a margin of 10 give 180. If no item has the name, the result is the sum over the whole
    // list.
    float offset = 0.0f;
    for (const Widget* item : list->items()) {
        if (item->name() == name)
            break;
        offset += item->contentSize().height + list->itemMargin();
    }
    return offset;
}

bool writeShot(const Shot& shot, const std::string& outputDir, RenderDriver driver) {
    HeadlessRunner runner;
    if (!runner.open(shot.width, shot.height, kDesignHeight, driver)) {
        std::fprintf(stderr, "layouts: no headless renderer could be opened\n");
        return false;
    }
    // Portrait and landscape shots have different bounds, so this is reset after each opening and
    // before getMaxY is used below.
    VisibleRect::reset();
    i18n::I18nManager::getInstance()->setLanguage(shot.language);
    Scene* scene = Scene::create();
    Widget* root = LayoutLoader::load("GameScene.csb");
    if (!scene || !root)
        return false;
    // The root needs its final size before the layout pass, which arranges the children within it.
    root->setContentSize(Director::instance()->visibleSize());
    LayoutPass::apply(root);
    scene->addChild(root);
    setSceneTexts(root);
    if (shot.view != Picture::Splash) {
        root->childByName("splash_bg")->setVisible(false);
        root->childByName("splash_icon")->setVisible(false);
    }
    Node* top = root->childByName("top");
    top->setPositionY(VisibleRect::getMaxY());
    Node* area = root->childByName("effectsView");

    SLayout layout;
    const Size size = area->contentSize();
    // The callback works out the height left under the score bar when it is called. The layout
    // must be ready before the renderer and addTable use its card sizes and pile places.
    if (!layout.initLayoutForHand(size.width, size.height, false,
                                  [&] { return area->contentSize().height - top->contentSize().height; }))
        return false;
    // Seeded before the table is made, so a deal that draws on std::rand comes out the same in
    // each shot and run.
    std::srand(7);
    STable table;
    if (shot.view == Picture::Win)
        winGame(table);
    TableRenderer renderer(&layout);
    addTable(area, renderer, layout, table);
    bool ok = true;
    {
        // The enclosing block ends the panel's life before the Director is reset and the runner
        // closed.
        StatsManager panel(area, 0.2f, nullptr, nullptr);
        panel.centerWinViewContent(layout.panelAnchorY);
        runner.run(scene);
        if (shot.view == Picture::Win) {
            // On a win the bottom menu and the score bar are away.
            top->setVisible(false);
            root->childByName("bottom")->setVisible(false);
            // Stored before the panel opens, since the panel shows the best values beside this
            // game's.
            storeEarlierWins();
            panel.showWinView(&table);
            // Past the count and the blinks.
            runner.stepFrames(75, kFrame);
        } else if (shot.view == Picture::Menu) {
            StillMenuHost host;
            GameSubPopView* menu = GameSubPopView::create(&host);
            if (!menu)
                return false;
            scene->addChild(menu);
            menu->show(false, true);
            runner.stepFrames(10, kFrame);
        } else if (shot.view == Picture::Help || shot.view == Picture::HelpScoring || shot.view == Picture::HelpEnd) {
            HelpView* help = HelpView::create();
            if (!help)
                return false;
            scene->addChild(help);
            ListView* list = help->listView();
            if (shot.view == Picture::HelpEnd)
                list->setScrollOffset(list->maxScrollOffset());
            else if (shot.view == Picture::HelpScoring)
                list->setScrollOffset(scrollOffsetOf(list, "scoring"));
            // Past the pop-up's 0.3 seconds.
            runner.stepFrames(12, kFrame);
        }
        const std::string path = outputDir + "/" + shot.file;
        // A failed screenshot is only recorded here, so the clean-up below still runs.
        ok = runner.screenshot(path);
        std::printf("%s: %s\n", ok ? "game scene" : "cannot write", path.c_str());
    }
    Director::instance()->reset();
    runner.close();
    return ok;
}

// A fresh writable directory for the pictures' statistics, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        // If it fails, dir_ stays empty and ok() reports it.
        char pattern[] = "/tmp/qm-layouts-XXXXXX";
        if (::mkdtemp(pattern))
            dir_ = std::string(pattern) + "/";
        saved_ = FileService::instance().writableDirectory();
        FileService::instance().setWritableDirectory(dir_);
        // Settings are read again after each change of directory, here and in the destructor, so
        // they match the directory in force.
        UserSettings::instance().reload();
    }
    ~ScratchDirectory() {
        FileService::instance().setWritableDirectory(saved_);
        UserSettings::instance().reload();
        // With an error code, remove_all reports a file system failure instead of throwing out of
        // the destructor.
        std::error_code ignored;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ignored);
    }
    bool ok() const { return !dir_.empty(); }

private:
    std::string dir_;
    std::string saved_;
};

} // namespace

bool GameScenePreview::writeAll(const std::string& outputDir, RenderDriver driver,
                                const std::function<bool(const std::string& file)>& wanted) {
    // Lives until the function returns, so the shots share one directory and the caller's is put
    // back afterwards.
    ScratchDirectory scratch;
    if (!scratch.ok())
        return false;
    const Shot shots[] = {
        {"splash.png", "en", 720, 1280, Picture::Splash},
        {"splash_landscape.png", "en", 1280, 720, Picture::Splash},
        {"game_scene.png", "en", 720, 1280, Picture::Table},
        {"game_scene_de.png", "de", 720, 1280, Picture::Table},
        {"win_panel.png", "en", 720, 1280, Picture::Win},
        {"win_panel_de.png", "de", 720, 1280, Picture::Win},
        {"game_menu.png", "en", 720, 1280, Picture::Menu},
        {"game_menu_de.png", "de", 720, 1280, Picture::Menu},
        {"game_scene_landscape.png", "en", 1280, 720, Picture::Table},
        {"win_panel_landscape_de.png", "de", 1280, 720, Picture::Win},
        {"game_menu_landscape.png", "en", 1280, 720, Picture::Menu},
        {"help.png", "en", 720, 1280, Picture::Help},
        {"help_scoring.png", "en", 720, 1280, Picture::HelpScoring},
        {"help_end.png", "en", 720, 1280, Picture::HelpEnd},
        {"help_de.png", "de", 720, 1280, Picture::Help},
        {"help_scoring_de.png", "de", 720, 1280, Picture::HelpScoring},
        {"help_end_de.png", "de", 720, 1280, Picture::HelpEnd},
        {"help_landscape_de.png", "de", 1280, 720, Picture::Help},
    };
    bool ok = true;
    // writeShot stands on the left of the && so that it still runs after an earlier failure; one
    // bad picture makes the result false without stopping the rest.
    for (const Shot& shot : shots)
        if (wanted(shot.file))
            ok = writeShot(shot, outputDir, driver) && ok;
    return ok;
}
