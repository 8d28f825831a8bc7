#pragma once

// Shared set-up of the card-view and mover tests, over the headless game fixture (offscreen
// 720 x 1280 view, fresh writable directory, virtual clock): a running scene with the table area
// "effectsView", a table built from card notation, the 52 card views and the stock spot, a mover
// with a recording host, a virtual game clock, recorded sound effects and events, and touches
// injected at design coordinates through the engine's input dispatcher.

#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageWidget.h"
#include "model/STable.h"
#include "support/TableBuilder.h"
#include "session/GameEvent.h"
#include "session/GameSession.h"
#include "session/GameTimer.h"
#include "storage/JSONStorage.h"
#include "storage/SettingsManager.h"
#include "storage/TableTextWriter.h"
#include "table/CardView.h"
#include "table/Mover.h"
#include "table/SLayout.h"
#include "table/TableHost.h"
#include "table/TableState.h"
#include "table/TableViews.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tabletest {

// The virtual wall clock read by the game clock, in milliseconds.
inline int64_t& virtualMillis() {
    static int64_t ms = 1000000;
    return ms;
}

// Seconds of virtual time since the test began (the time of the frame being made).
inline double& testStartSeconds() {
    static double start = 0;
    return start;
}
inline double elapsed() { return virtualMillis() / 1000.0 - testStartSeconds(); }

// The scene's side of the table, counting what the table layer asked of it and when.
struct RecordingHost : TableHost {
    void showCtrlMenu() override { ++ctrlMenus; }
    void updateMenu() override { updateMenuTimes.push_back(now()); }
    void onDealFinished() override { dealFinishedTimes.push_back(now()); }
    void showWinMenu() override { winMenuTimes.push_back(now()); }
    void hideWinView() override { ++winViewsHidden; }

    static double now() { return elapsed(); }

    int ctrlMenus = 0;
    int winViewsHidden = 0;
    std::vector<double> updateMenuTimes, dealFinishedTimes, winMenuTimes;
};

// Every event posted on the bus, in order, and how many games a statistics-like listener stored
// (once per GameWon).
struct EventLog : GameEventListener {
    void onEventReceived(SEvent event) override {
        events.push_back(event);
        if (event == GameWon)
            ++gamesStored;
    }
    std::vector<SEvent> events;
    int gamesStored = 0;
};

// The sound effects played, by name.
inline std::vector<std::string>& playedSounds() {
    static std::vector<std::string> sounds;
    return sounds;
}

inline void recordSound(const char* path) { playedSounds().push_back(path); }

class TableScene : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (renderDriver() != engine::RenderDriver::Automatic &&
            !runner().open(kWidth, kHeight, static_cast<float>(kHeight), renderDriver()))
            GTEST_SKIP() << "renderer driver not available";
        playedSounds().clear();
        testStartSeconds() = virtualMillis() / 1000.0;
        GameEvent::destroy();
        scene_ = engine::Scene::create();
        scene_->addChild(engine::ColorLayer::create(engine::Rgba8(24, 110, 66, 255), static_cast<float>(kWidth),
                                                    static_cast<float>(kHeight)));
        effects_ = engine::Node::create();
        effects_->setContentSize(engine::Size(static_cast<float>(kWidth), static_cast<float>(kHeight)));
        scene_->addChild(effects_);
        run(scene_);
        GameEvent::addListener(&log_, {GameStarted, MoveMade, GameWon});
    }

    void TearDown() override {
        GameEvent::destroy();
        HeadlessGameTest::TearDown();
    }

    // The renderer driver the frames are drawn with; picture tests name one.
    virtual engine::RenderDriver renderDriver() const { return engine::RenderDriver::Automatic; }

    // Lays the table out, builds it from the notation and puts every view in place.
    void setUpTable(const TableBuilder& builder) {
        ASSERT_TRUE(layout_.initLayout(static_cast<float>(kWidth), static_cast<float>(kHeight)));
        builder.build(table_);
        state_.session = &session_;
        state_.layout = &layout_;
        state_.effectsView = effects_;
        state_.scene = scene_;
        state_.mover = &mover_;
        state_.host = &host_;
        state_.playEffect = &recordSound;
        state_.settings = &settings_;
        timer_.stop();
        timer_.setTime(table_.getTime());
        ASSERT_TRUE(views_.create());
    }

    // Advances the virtual clock by seconds in frames of 0.05 s (the game clock with it); each
    // frame's time is counted from its start, so a call made in it is stamped with its end.
    void advance(double seconds) {
        const int frames = static_cast<int>(seconds / 0.05 + 0.5);
        for (int i = 0; i < frames; ++i) {
            virtualMillis() += 50;
            step(0.05);
        }
    }

    CardView* viewOf(const char* name) const { return state_.cardViews[card(name).value]; }
    engine::Vec2 at(const char* name) const { return viewOf(name)->position(); }
    int zOf(const char* name) const { return viewOf(name)->localZOrder(); }
    bool faceUp(const char* name) const { return state_.cardFaceUp[card(name).value]; }
    bool faceShown(const char* name) const { return viewOf(name)->childByName(CardView::kFaceLayer)->isVisible(); }

    // Where restoreTableState puts the card at position index (0 top) of pile p.
    engine::Vec2 restingPlace(int p, int index) const {
        const Deck& d = *table_.getDeck(p);
        engine::Vec2 loc = layout_.deckLoc[p];
        if (STable::isInTableau(p))
            loc.y -= layout_.computeDeckYOffset(d, index);
        return loc;
    }

    // Touches at design points. A touch belongs to the frame that shows its result: the end of
    // a touch draws that frame (a step of 0), so animations it starts run from the next step.
    void release(const engine::Vec2& p) {
        HeadlessGameTest::release(p);
        step(0);
    }
    void cancel() {
        HeadlessGameTest::cancel();
        step(0);
    }
    void tapAt(const engine::Vec2& p) {
        press(p);
        release(p);
    }
    void tap(const char* name) { tapAt(at(name)); }

    // The saved table file read back, written out again, equals the live model's text.
    void expectSavedEqualsModel() const {
        const std::string text = JSONStorage::file2string(JSONStorage::getPersistenceFile());
        std::unique_ptr<STable> saved(JSONStorage::tableFromText(text));
        ASSERT_TRUE(saved) << "no readable saved table";
        EXPECT_EQ(TableTextWriter::tableText(*saved), TableTextWriter::tableText(table_));
    }

    // Hands the session a fresh table and returns it.
    static STable& publishedTable(GameSession& session) {
        session.publish(new STable());
        return *session.table();
    }

    engine::Scene* scene_ = nullptr;
    engine::Node* effects_ = nullptr;
    SLayout layout_;
    GameSession session_{[] { return virtualMillis(); }};
    STable& table_ = publishedTable(session_);
    GameTimer& timer_ = session_.timer();
    SettingsManager settings_;
    TableState state_;
    RecordingHost host_;
    EventLog log_;
    Mover mover_{state_, host_};
    TableViews views_{state_};
};

// Vec2 comparison within a small tolerance.
#define EXPECT_AT(actual, ex, ey)                  \
    do {                                           \
        const engine::Vec2 a_ = (actual);          \
        EXPECT_NEAR(a_.x, (ex), 0.01f) << "x";     \
        EXPECT_NEAR(a_.y, (ey), 0.01f) << "y";     \
    } while (0)

} // namespace tabletest
