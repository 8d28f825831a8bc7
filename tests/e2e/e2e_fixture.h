#pragma once

// The real application, headless, on a fresh writable directory per test: launched through the
// autoplay driver (virtual clock, injected taps), with the saved files at hand.

#include "Autoplay.h"
#include "app/GameApplication.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextWidget.h"
#include "control/GameScene.h"
#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/settings/UserSettings.h"
#include "model/STable.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "storage/TableTextWriter.h"

#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace e2e {

// The shared headless fixture (view, fresh writable directory, virtual clock) with the game's
// application launched on it. The tests play whole games and read the table, the files and the
// nodes, not the picture: the view is a quarter of the pixels of the phone's screen, with the
// same design area.
class GameTest : public testsupport::HeadlessGameTest {
protected:
    int viewWidth() const override { return kWidth / 2; }
    int viewHeight() const override { return kHeight / 2; }

    void SetUp() override {
        testsupport::HeadlessGameTest::SetUp();
        dir = savedPath("");
    }
    void TearDown() override {
        play.reset();
        testsupport::HeadlessGameTest::TearDown();
    }

    // Launches the application on the test's directory and waits for the playable table.
    void launch() {
        play = std::make_unique<Autoplay>(runner(), dir);
        ASSERT_TRUE(play->launch());
        ASSERT_TRUE(play->waitForTable());
    }

    // Ends the running application, as a process end would, and launches it again.
    void relaunch() {
        play.reset();
        engine::UserSettings::instance().reload();
        launch();
    }

    GameScene& scene() const { return *Autoplay::scene(); }
    STable& table() const { return *scene().session().table(); }
    PlayState& state() const { return scene().session().state(); }

    // The saved table file's text, or empty.
    std::string savedText() const {
        std::unique_ptr<STable> saved(JSONStorage::tableFromText(JSONStorage::file2string(dir + "tbl.dc")));
        return saved ? TableTextWriter::tableText(*saved) : std::string();
    }

    // The cards of every pile in the saved table, top first: the deal, whatever the face-up
    // counts of empty piles say.
    std::string savedCards() const {
        std::unique_ptr<STable> saved(JSONStorage::tableFromText(JSONStorage::file2string(dir + "tbl.dc")));
        std::string text;
        for (int pile = 0; saved && pile < 13; ++pile) {
            for (int i = 0; i < saved->getDeck(pile)->getCardsCount(); ++i)
                text += std::to_string(saved->getDeck(pile)->getCardAt(i).value) + " ";
            text += "| ";
        }
        return text;
    }

    // The statistics of one draw mode as stored.
    static Stats storedStats(bool drawThree) {
        Stats stats;
        JSONStorage::loadOrCreateStats(drawThree, stats);
        return stats;
    }

    // Plays n hinted moves for the player through the scene, without the menu taps.
    void hintMoves(int n) {
        for (int i = 0; i < n; ++i) {
            scene().hint();
            play->advance(0.7);
        }
    }

    bool fileExists(const char* name) const { return isSaved(name); }

    std::string dir;
    std::unique_ptr<Autoplay> play;
};

} // namespace e2e
