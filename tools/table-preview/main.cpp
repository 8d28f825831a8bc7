// Table preview: draws, headless, with the game's own layout and card drawing,
//   (a) a freshly dealt table at 720 x 1280 on the first built-in background, and
//   (b) with --face-previews <dir>, the three face-style previews of the customisation
//       screen ("face_k.png", "face_a.png", "face_k_king.png") at three times the card size
//       of a 720-wide table, transparent outside the card.
//
//   quillmere-table-preview [table.png] [--face-previews <dir>] [--left-hand] [--seed N]
//                           [--software|--opengl]
//
// The pictures in the repository come from
//   quillmere-table-preview docs/screenshots/table.png --face-previews resources/gameRes --seed 7
//
// The tool reads the default settings (fresh install) from a private, temporary writable
// directory, so the player's own choices do not change the pictures.

#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "model/Deck.h"
#include "model/STable.h"
#include "storage/CustomConfig.h"
#include "storage/SettingsManager.h"
#include "table/SLayout.h"
#include "table/TableRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kTableWidth = 720;
constexpr int kTableHeight = 1280;
constexpr const char* kBackground = "gameRes/custom_gamebg_00.png";
// Pixels per design unit of the face previews.
constexpr float kPreviewScale = 3.0f;

struct Options {
    std::string tablePath;
    std::string previewDir;
    bool leftHand = false;
    bool seeded = false;
    unsigned seed = 0;
    RenderDriver driver = RenderDriver::Automatic;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--face-previews" && i + 1 < argc)
            options.previewDir = argv[++i];
        else if (arg == "--seed" && i + 1 < argc) {
            options.seeded = true;
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--left-hand")
            options.leftHand = true;
        else if (arg == "--software")
            options.driver = RenderDriver::Software;
        else if (arg == "--opengl")
            options.driver = RenderDriver::OpenGL;
        else if (!arg.empty() && arg[0] != '-' && options.tablePath.empty())
            options.tablePath = arg;
        else
            return false;
    }
    return !options.tablePath.empty() || !options.previewDir.empty();
}

// The size of a card layer: the card plus one unit each way for the outline, truncated.
Size cardLayerSize(const SLayout& layout) {
    return Size(static_cast<float>(static_cast<int>(layout.cardWidth + 2.0f)),
                static_cast<float>(static_cast<int>(layout.cardHeight + 2.0f)));
}

// A card as the table shows it: a layer of the card layer size, anchored at its centre, with
// the face (or, face down, the back) of a one-card deck drawn at its origin.
DrawNode* cardNode(TableRenderer& renderer, const SLayout& layout, Card card, bool faceUp) {
    DrawNode* node = DrawNode::create();
    if (!node)
        return nullptr;
    node->setContentSize(cardLayerSize(layout));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setLineWidth(2.0f);
    Deck deck(std::vector<Card>{faceUp ? card : Card(CardEnum(26))});
    deck.setOpenCardsCount(faceUp ? 1 : 0);
    renderer.drawDeckCompact(deck, Vec2(0.0f, 0.0f), node);
    return node;
}

// The background picture scaled to cover the whole area, centred.
void addBackground(Scene* scene, const Size& area) {
    ImageNode* back = ImageNode::create(kBackground);
    if (!back) {
        scene->addChild(ColorLayer::create(Rgba8(18, 96, 58, 255), area.width, area.height));
        return;
    }
    const Size own = back->pictureSize();
    const float scale = std::max(area.width / own.width, area.height / own.height);
    back->setContentSize(Size(own.width * scale, own.height * scale));
    back->setAnchorPoint(Vec2(0.5f, 0.5f));
    back->setPosition(area.width / 2.0f, area.height / 2.0f);
    scene->addChild(back);
}

// The marks of the foundations and the tableau piles, and the empty stock outline.
void addSpots(Scene* scene, TableRenderer& renderer, const SLayout& layout) {
    DrawNode* spots = DrawNode::create();
    spots->setLineWidth(2.0f);
    renderer.drawTableSpots(spots);
    scene->addChild(spots, 1);

    DrawNode* stockSpot = DrawNode::create();
    stockSpot->setContentSize(cardLayerSize(layout));
    stockSpot->setAnchorPoint(Vec2(0.5f, 0.5f));
    stockSpot->setLineWidth(2.0f);
    stockSpot->setPosition(layout.deckLoc[12]);
    renderer.drawDeckCompact(Deck(), Vec2(0.0f, 0.0f), stockSpot);
    scene->addChild(stockSpot, 1);
}

// The dealt cards: each tableau pile fanned down from its position (bottom card lowest in
// z-order), the stock as a back on its spot.
void addCards(Scene* scene, TableRenderer& renderer, const SLayout& layout, STable& table) {
    for (int pile = 4; pile <= 10; ++pile) {
        const Deck& deck = *table.getDeck(pile);
        const int count = deck.getCardsCount();
        for (int i = count - 1; i >= 0; --i) {
            DrawNode* card = cardNode(renderer, layout, deck.getCardAt(i), deck.isCardOpen(i));
            if (!card)
                continue;
            card->setPosition(layout.deckLoc[pile].x, layout.deckLoc[pile].y - layout.computeDeckYOffset(deck, i));
            scene->addChild(card, 2 + (count - 1 - i));
        }
    }
    const Deck& stock = *table.getGameDeck();
    if (stock.getCardsCount() > 0) {
        if (DrawNode* card = cardNode(renderer, layout, stock.getCardAt(0), false)) {
            card->setPosition(layout.deckLoc[12]);
            scene->addChild(card, 2);
        }
    }
}

bool writeTable(HeadlessRunner& runner, const Options& options) {
    SLayout layout;
    if (!layout.initLayoutForHand(kTableWidth, kTableHeight, options.leftHand)) {
        std::fprintf(stderr, "table-preview: no layout for %d x %d\n", kTableWidth, kTableHeight);
        return false;
    }
    if (options.seeded)
        std::srand(options.seed);
    STable table;
    TableRenderer renderer(&layout);
    Scene* scene = Scene::create();
    addBackground(scene, Size(kTableWidth, kTableHeight));
    addSpots(scene, renderer, layout);
    addCards(scene, renderer, layout, table);
    runner.run(scene);
    if (!runner.screenshot(options.tablePath)) {
        std::fprintf(stderr, "table-preview: cannot write %s\n", options.tablePath.c_str());
        return false;
    }
    std::printf("table: %s (card %.2f x %.2f, label %d)\n", options.tablePath.c_str(), layout.cardWidth,
                layout.cardHeight, layout.labelSize);
    return true;
}

// One frame of a card face drawn by drawCard over a plain background of one grey level.
bool captureCard(HeadlessRunner& runner, TableRenderer& renderer, const SLayout& layout, Card card,
                 unsigned char background, std::vector<unsigned char>& rgba, int& width, int& height) {
    const Size area = Director::instance()->visibleSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(background, background, background, 255), area.width, area.height));
    DrawNode* node = DrawNode::create();
    node->setContentSize(cardLayerSize(layout));
    node->setLineWidth(2.0f);
    // One unit in from the corner, so that the outline's outer half stays in the picture.
    node->setPosition(1.0f, 1.0f);
    renderer.drawCard(card, 0, 0, node);
    scene->addChild(node);
    runner.run(scene);
    return runner.readFrame(rgba, width, height);
}

// Recovers colour and coverage from the same drawing over black and over white: over black a
// pixel is a * colour, over white a * colour + (1 - a) * 255.
std::vector<unsigned char> unblend(const std::vector<unsigned char>& overBlack, const std::vector<unsigned char>& overWhite) {
    std::vector<unsigned char> out(overBlack.size());
    for (size_t i = 0; i + 3 < overBlack.size(); i += 4) {
        float spread = 0.0f;
        for (int c = 0; c < 3; ++c)
            spread += static_cast<float>(overWhite[i + c]) - static_cast<float>(overBlack[i + c]);
        const float alpha = std::clamp(1.0f - spread / (3.0f * 255.0f), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            const float colour = alpha > 0.0f ? static_cast<float>(overBlack[i + c]) / alpha : 0.0f;
            out[i + c] = static_cast<unsigned char>(std::clamp(std::lround(colour), 0L, 255L));
        }
        out[i + 3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
    }
    return out;
}

bool writePreview(HeadlessRunner& runner, TableRenderer& renderer, const SLayout& layout, Card card, int faceStyle,
                  const std::string& path) {
    UserSettings::instance().setInt(SettingsManager::kCardFace, faceStyle);
    std::vector<unsigned char> black, white;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    if (!captureCard(runner, renderer, layout, card, 0, black, w, h) ||
        !captureCard(runner, renderer, layout, card, 255, white, w2, h2) || w != w2 || h != h2) {
        std::fprintf(stderr, "table-preview: cannot draw %s\n", path.c_str());
        return false;
    }
    Image image;
    if (!image.assign(w, h, unblend(black, white)) || !image.savePng(path, true)) {
        std::fprintf(stderr, "table-preview: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("preview: %s (%d x %d)\n", path.c_str(), w, h);
    return true;
}

bool writePreviews(const Options& options) {
    SLayout layout;
    if (!layout.initLayoutForHand(kTableWidth, kTableHeight, false))
        return false;
    const int pixelWidth = static_cast<int>(std::lround((layout.cardWidth + 2.0f) * kPreviewScale));
    const int pixelHeight = static_cast<int>(std::lround((layout.cardHeight + 2.0f) * kPreviewScale));
    HeadlessRunner runner;
    if (!runner.open(pixelWidth, pixelHeight, static_cast<float>(pixelHeight) / kPreviewScale, options.driver)) {
        std::fprintf(stderr, "table-preview: no headless renderer could be opened\n");
        return false;
    }
    TableRenderer renderer(&layout);
    const std::string dir = options.previewDir + "/";
    const Card kingOfHearts(CardEnum(2 * 13 + 12));
    const Card aceOfSpades(CardEnum(3 * 13));
    const bool ok = writePreview(runner, renderer, layout, kingOfHearts, 0, dir + "face_k.png") &&
                    writePreview(runner, renderer, layout, aceOfSpades, 0, dir + "face_a.png") &&
                    writePreview(runner, renderer, layout, kingOfHearts, 1, dir + "face_k_king.png");
    UserSettings::instance().remove(SettingsManager::kCardFace);
    Director::instance()->reset();
    runner.close();
    return ok;
}

// A private writable directory, so that the settings read are those of a fresh install.
std::string makePrivateDataDirectory() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return std::string();
    std::string pattern = (base / "quillmere-table-preview-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::string();
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: quillmere-table-preview [table.png] [--face-previews <dir>] [--left-hand] [--seed N] "
                     "[--software|--opengl]\n");
        return 2;
    }
    const std::string dataDir = makePrivateDataDirectory();
    if (dataDir.empty() || !FileService::instance().setWritableDirectory(dataDir)) {
        std::fprintf(stderr, "table-preview: cannot make a temporary directory\n");
        return 1;
    }
    UserSettings::instance().reload();

    bool ok = true;
    if (!options.tablePath.empty()) {
        HeadlessRunner runner;
        if (!runner.open(kTableWidth, kTableHeight, kTableHeight, options.driver)) {
            std::fprintf(stderr, "table-preview: no headless renderer could be opened\n");
            ok = false;
        } else {
            ok = writeTable(runner, options);
            Director::instance()->reset();
            runner.close();
        }
    }
    if (ok && !options.previewDir.empty())
        ok = writePreviews(options);

    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
    return ok ? 0 : 1;
}
