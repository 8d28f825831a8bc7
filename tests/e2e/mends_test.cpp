#include "e2e_fixture.h"

#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageWidget.h"
#include "support/HostilePictures.h"
#include "model/MoveInterface.h"
#include "model/Solver.h"
#include "session/GameEvent.h"
#include "table/CardView.h"

#include <algorithm>
#include <fstream>

using e2e::GameTest;

namespace {

// Cards on the four foundations.
int cardsHome(STable& table) {
    int n = 0;
    for (Deck* f : table.getFoundations())
        n += f->getCardsCount();
    return n;
}

// Whether 51 cards are home and the greedy rule's next move takes the last one there.
bool lastCardGoesHomeNext(STable& table) {
    if (cardsHome(table) != 51)
        return false;
    std::unique_ptr<MoveInterface> next(Solver().getHint(table));
    return next && next->getToDeckIndex() >= 0 && next->getToDeckIndex() < 4;
}

} // namespace

TEST_F(GameTest, AWinningMoveThatAlsoMakesTheTableFinishableIsCountedOnce) {
    launch();
    // Play on by hints past the declined offer until the next hint puts the last card home (it
    // may still lie in the stock first), then quit and come back: after the relaunch the offer
    // has not been made in this process.
    for (int hints = 0; hints < 400 && !lastCardGoesHomeNext(table()); ++hints) {
        if (play->alertShown()) {
            ASSERT_TRUE(play->declineOffer());
        }
        scene().hint();
        play->advance(0.7);
    }
    ASSERT_TRUE(lastCardGoesHomeNext(table()));
    ASSERT_EQ(storedStats(false).getGamesWon(), 0);
    relaunch();

    ASSERT_TRUE(play->tapHint());
    play->advance(1.0);
    EXPECT_TRUE(table().isSolved());
    EXPECT_EQ(play->counts().offers, 0) << "no finish is offered over a won table";
    EXPECT_FALSE(play->alertShown());
    EXPECT_EQ(play->counts().won, 1);
    EXPECT_EQ(storedStats(false).getGamesWon(), 1);
    EXPECT_EQ(storedStats(false).getGamesPlayed(), 1);
    EXPECT_TRUE(state().winShown());
}

TEST_F(GameTest, AppearanceChangesReachTheTable) {
    launch();
    engine::UserSettings& stored = engine::UserSettings::instance();
    stored.setInt("pref_game_background", 5);
    stored.flush();
    GameEvent::post(GameBgSet);
    auto* background = dynamic_cast<engine::ImageWidget*>(scene().backgroundNode());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->pictureFile(), "gameRes/custom_gamebg_04.png");
    // Reduced once to the pixels the view covers (the picture is 1080 x 1920), and the one
    // shown before is no longer kept.
    const engine::Size frame = engine::Director::instance()->frameSize();
    EXPECT_LE(background->pictureSize().height, std::max(frame.height, frame.width * 1920 / 1080) + 1);
    EXPECT_LT(background->pictureSize().height, 1920);
    engine::TextureCache& cache = engine::TextureCache::instance();
    const engine::FileService& files = engine::FileService::instance();
    EXPECT_EQ(cache.find(files.fullPath("gameRes/custom_gamebg_00.png")), nullptr);
    EXPECT_NE(cache.find("gameRes/custom_gamebg_04.png"), nullptr);

    // A photo of the player's own that turns out damaged leaves the table as it was, and says so.
    const std::string photo = files.writableDirectory() + "1temp_game_bg.png";
    std::ofstream(photo, std::ios::binary) << hostile::pngHeader(16, 16);
    stored.setString("user_custom_gamebackground", photo);
    stored.setInt("pref_game_background", 0);
    stored.flush();
    ::testing::internal::CaptureStderr();
    GameEvent::post(GameBgSet);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(background->pictureFile(), "gameRes/custom_gamebg_04.png");
    EXPECT_NE(said.find("the table keeps its background"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // The other hand mirrors the table: the stock moves across.
    const Card top = table().getGameDeck()->getCardAt(0);
    const float rightHanded = scene().tableState().cardViews[top.value]->positionX();
    stored.setBool("pref_left_hand", true);
    stored.flush();
    GameEvent::post(LeftHandSet);
    const float leftHanded = scene().tableState().cardViews[top.value]->positionX();
    EXPECT_GT(rightHanded, 360.0f);
    EXPECT_LT(leftHanded, 360.0f);
    EXPECT_FLOAT_EQ(leftHanded, scene().layout()->deckLoc[12].x);
}
