// Table series: plays a seeded game headless, through the game's own card views and mover, and
// writes numbered screenshots at chosen moments: the deal, a drag in flight, taps and drags that
// land, a draw-three fan, an undo, the automatic finish and the falling cards of the win.
//
//   quillmere-table-series <directory> [--seed N] [--face 0|1] [--left-hand] [--all]
//                          [--software|--opengl]
//
// --all writes the four series of both face styles and both hands into one directory (file
// names start with face<F>-<right|left>-). The virtual clock runs at 30 frames a second; the
// game clock is virtual too. After every move has settled the tool checks that each card lies
// where the table says, face up or down, and fails when one does not. The settings used are
// those of a fresh install (a private, temporary writable directory), plus the face style and
// the hand chosen.

#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/ImageWidget.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/STable.h"
#include "model/Solver.h"
#include "session/GameEvent.h"
#include "session/GameTimer.h"
#include "storage/CustomConfig.h"
#include "storage/SettingsManager.h"
#include "table/CardView.h"
#include "table/Mover.h"
#include "table/SLayout.h"
#include "table/TableHost.h"
#include "table/TableState.h"
#include "table/TableViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kFrame = 1.0 / 30.0;
// Moves played by the greedy hints before the series gives up on reaching the finish.
constexpr int kMostMoves = 400;

struct Options {
    std::string dir;
    unsigned seed = 3;
    int face = 0;
    bool leftHand = false;
    bool all = false;
    RenderDriver driver = RenderDriver::Automatic;
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--face" && i + 1 < argc)
            o.face = std::atoi(argv[++i]);
        else if (arg == "--left-hand")
            o.leftHand = true;
        else if (arg == "--all")
            o.all = true;
        else if (arg == "--software")
            o.driver = RenderDriver::Software;
        else if (arg == "--opengl")
            o.driver = RenderDriver::OpenGL;
        else if (!arg.empty() && arg[0] != '-' && o.dir.empty())
            o.dir = arg;
        else
            return false;
    }
    return !o.dir.empty();
}

// The game scene's side as far as the series needs it: it notes the end of the deal and the win.
struct SeriesHost : TableHost {
    void showCtrlMenu() override {}
    void updateMenu() override {}
    void onDealFinished() override { dealt = true; }
    void showWinMenu() override { winShown = true; }
    void hideWinView() override {}
    bool dealt = false;
    bool winShown = false;
};

// The game clock's time source: the virtual clock in milliseconds.
int64_t g_virtualMillis = 0;

// One series: a table on a headless scene, played by injected touches.
// Hands the session a fresh table and returns it.
STable& publishedTable(GameSession& session) {
    session.publish(new STable());
    return *session.table();
}

class Series {
public:
    Series(HeadlessRunner& runner, const std::string& dir, const std::string& prefix)
        : runner(runner), dir(dir), prefix(prefix) {}

    // Plays the whole series; false (with a message) when a step fails.
    bool play(unsigned seed);

private:
    bool setUp(unsigned seed);
    void advance(double seconds);
    void snap(const char* label);
    // Whether every card lies where the table says, face up or down; prints the first that
    // does not.
    bool placed(const char* when) const;
    // Plays one move by touch: a tap on the stock or the stock spot, a tap on the card when
    // that sends it to the same pile, otherwise a drag onto the pile. Snaps the drag in flight
    // when label is given.
    bool playByTouch(MoveInterface* move, const char* label);
    Vec2 grip(Card card) const;
    Vec2 landing(int pile) const;

    HeadlessRunner& runner;
    std::string dir, prefix;
    int shot = 0;
    SLayout layout;
    GameSession session{[] { return g_virtualMillis; }};
    STable& table = publishedTable(session);
    GameTimer& timer = session.timer();
    SettingsManager settings;
    TableState state;
    SeriesHost host;
    Mover mover{state, host};
    TableViews views{state};
    Solver solver;
};

void Series::advance(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        g_virtualMillis += 33;
        runner.step(kFrame);
    }
}

void Series::snap(const char* label) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d-%s.png", prefix.c_str(), ++shot, label);
    const std::string path = (std::filesystem::path(dir) / name).string();
    if (runner.screenshot(path))
        std::printf("%s\n", path.c_str());
    else
        std::fprintf(stderr, "table-series: cannot write %s\n", path.c_str());
}

bool Series::setUp(unsigned seed) {
    if (!layout.initLayout(kWidth, kHeight))
        return false;
    Scene* scene = Scene::create();
    Node* effects = Node::create();
    DrawNode* spots = DrawNode::create();
    ImageNode* background = ImageNode::create(CustomConfig::getCurrentGameBg());
    if (!scene || !effects || !spots)
        return false;
    if (background) {
        const Size own = background->pictureSize();
        const float scale = std::max(kWidth / own.width, kHeight / own.height);
        background->setContentSize(Size(own.width * scale, own.height * scale));
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(background);
    }
    effects->setContentSize(Size(kWidth, kHeight));
    scene->addChild(effects);
    spots->setLineWidth(2.0f);
    effects->addChild(spots);

    std::srand(seed);
    table.setDrawThree(true);
    table.reset();
    solver.searchWinningGame(table, true);
    timer.stop();
    timer.setTime(0);
    state.session = &session;
    state.layout = &layout;
    state.effectsView = effects;
    state.scene = scene;
    state.mover = &mover;
    state.host = &host;
    state.settings = &settings;
    views.decoratePileSpots(spots);
    runner.run(scene);
    return views.create();
}

Vec2 Series::grip(Card card) const {
    const Vec2 p = state.cardViews[card.value]->position();
    return Vec2(p.x, p.y + layout.cardHeight / 2 - 8);
}

Vec2 Series::landing(int pile) const {
    const Vec2 base = layout.deckLoc[pile];
    if (!STable::isInTableau(pile))
        return base;
    return Vec2(base.x, base.y - layout.computeDeckYOffset(*table.getDeck(pile), -1));
}

bool Series::playByTouch(MoveInterface* move, const char* label) {
    const int from = move->getFromDeckIndex();
    const int to = move->getToDeckIndex();
    const int cardIndex = move->getCardIndex();
    const bool recycle = dynamic_cast<RecycleWasteMove*>(move) != nullptr;
    delete move;
    const size_t before = table.getHistory().size();
    InputDispatcher& input = Director::instance()->input();
    if (recycle) {
        input.touchBegan(0, views.stockSpot()->position());
        input.touchEnded(0, views.stockSpot()->position());
    } else if (from == 12) {
        const Vec2 top = state.cardViews[table.getGameDeck()->getCardAt(0).value]->position();
        input.touchBegan(0, top);
        input.touchEnded(0, top);
    } else {
        const Card card = table.getDeck(from)->getCardAt(cardIndex);
        std::vector<int> targets;
        table.getPossibleMoveTargets(from, card, targets);
        const Vec2 start = grip(card);
        input.touchBegan(0, start);
        if (!targets.empty() && targets[0] == to && !label) {
            input.touchEnded(0, start);
        } else {
            const Vec2 end = landing(to);
            for (int i = 1; i <= 8; ++i) {
                input.touchMoved(0, Vec2(start.x + (end.x - start.x) * i / 8, start.y + (end.y - start.y) * i / 8));
                runner.step(kFrame);
                if (label && i == 5)
                    snap(label);
            }
            input.touchEnded(0, end);
        }
    }
    advance(0.7);
    if (table.getHistory().size() != before + 1) {
        std::fprintf(stderr, "table-series: the touch on pile %d did not make its move\n", from);
        return false;
    }
    return true;
}

bool Series::placed(const char* when) const {
    const float offset = layout.getDrawThreeWasteOffset();
    for (int j = 0; j <= 12; ++j) {
        const Deck& pile = *table.getDeck(j);
        for (int i = 0; i < pile.getCardsCount(); ++i) {
            const Card card = pile.getCardAt(i);
            const CardView* view = state.cardViews[card.value];
            Vec2 expected = layout.deckLoc[j];
            if (STable::isInTableau(j))
                expected.y -= layout.computeDeckYOffset(pile, i);
            float dx = std::fabs(view->positionX() - expected.x);
            // The draw-three fan: the top three waste cards take one of its three places.
            if (j == 11 && table.isDrawThree())
                dx = i < 3 ? std::min({dx, std::fabs(dx - offset)})
                           : std::fabs(view->positionX() - (expected.x - offset));
            const bool faceShown = view->childByName(CardView::kFaceLayer)->isVisible();
            if (dx > 1.01f || std::fabs(view->positionY() - expected.y) > 1.01f || faceShown != pile.isCardOpen(i) ||
                state.cardFaceUp[card.value] != pile.isCardOpen(i)) {
                std::fprintf(stderr, "table-series: %s: %s (pile %d, position %d) at (%.1f, %.1f), face %s; expected (%.1f, %.1f), face %s\n",
                             when, card.getNumberSymbol().c_str(), j, i, view->positionX(), view->positionY(),
                             faceShown ? "up" : "down", expected.x, expected.y, pile.isCardOpen(i) ? "up" : "down");
                return false;
            }
        }
    }
    return true;
}

bool Series::play(unsigned seed) {
    if (!setUp(seed)) {
        std::fprintf(stderr, "table-series: cannot build the table\n");
        return false;
    }
    g_virtualMillis = 0;
    mover.collectCards();
    advance(0.4 + 0.6);
    snap("deal");
    advance(1.8);
    if (!host.dealt || !placed("after the deal"))
        return false;
    snap("dealt");

    int played = 0, drags = 0;
    bool fanShown = false, undone = false;
    while (!solver.canAutoComplete(table)) {
        MoveInterface* hint = solver.getHint(table);
        if (!hint || ++played > kMostMoves) {
            delete hint;
            std::fprintf(stderr, "table-series: the game stopped after %d moves\n", played);
            return false;
        }
        const bool tableauMove = STable::isInTableau(hint->getFromDeckIndex()) && STable::isInTableau(hint->getToDeckIndex());
        const bool draw = hint->getFromDeckIndex() == 12;
        const bool showDrag = tableauMove && drags++ == 0;
        if (draw && !fanShown && table.getGameDeck()->getCardsCount() >= 3 && table.getWaste()->getCardsCount() > 0) {
            delete hint;
            const Vec2 top = state.cardViews[table.getGameDeck()->getCardAt(0).value]->position();
            Director::instance()->input().touchBegan(0, top);
            Director::instance()->input().touchEnded(0, top);
            advance(0.1);
            snap("fan-sliding");
            advance(0.6);
            snap("fan");
            fanShown = true;
        } else if (!playByTouch(hint, showDrag ? "drag" : nullptr)) {
            return false;
        }
        char when[32];
        std::snprintf(when, sizeof when, "after move %d", played);
        if (!placed(when))
            return false;
        if (showDrag)
            snap("dropped");
        if (fanShown && !undone && tableauMove) {
            mover.undo();
            advance(0.1);
            snap("undo-sliding");
            advance(0.6);
            if (!placed("after the undo"))
                return false;
            snap("undone");
            undone = true;
        }
    }
    snap("before-finish");
    std::printf("%s: %d moves to the finish\n", prefix.c_str(), played);
    mover.animateAutoFinish();
    advance(0.5);
    snap("finish-flying");
    while (!host.winShown)
        advance(kFrame);
    advance(0.3);
    snap("finished");
    mover.showGameWonEffect(0.0f);
    advance(1.5);
    snap("falling");
    advance(2.0);
    snap("falling-later");
    return true;
}

std::string makePrivateDataDirectory() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return std::string();
    std::string pattern = (base / "quillmere-table-series-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool runSeries(const Options& o, int face, bool leftHand, const std::string& prefix) {
    UserSettings::instance().setInt(SettingsManager::kCardFace, face);
    UserSettings::instance().setBool(SettingsManager::kLeftHand, leftHand);
    HeadlessRunner runner;
    if (!runner.open(kWidth, kHeight, kHeight, o.driver)) {
        std::fprintf(stderr, "table-series: no headless renderer could be opened\n");
        return false;
    }
    bool ok = false;
    {
        Series series(runner, o.dir, prefix);
        ok = series.play(o.seed);
        Director::instance()->reset();
    }
    GameEvent::destroy();
    runner.close();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: quillmere-table-series <directory> [--seed N] [--face 0|1] [--left-hand] [--all] "
                             "[--software|--opengl]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(o.dir, error);
    const std::string dataDir = makePrivateDataDirectory();
    if (dataDir.empty() || !FileService::instance().setWritableDirectory(dataDir)) {
        std::fprintf(stderr, "table-series: cannot make a temporary directory\n");
        return 1;
    }
    UserSettings::instance().reload();
    bool ok = true;
    if (o.all) {
        for (int face = 0; face <= 1 && ok; ++face)
            for (bool left : {false, true})
                ok = ok && runSeries(o, face, left, "face" + std::to_string(face) + (left ? "-left-" : "-right-"));
    } else {
        ok = runSeries(o, o.face, o.leftHand, std::string());
    }
    std::filesystem::remove_all(dataDir, error);
    return ok ? 0 : 1;
}
