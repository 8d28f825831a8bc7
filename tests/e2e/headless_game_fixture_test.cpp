// The end-to-end fixture itself: what the game's end-to-end tests rely on when they drive the
// library headless.

#include "support/HeadlessGameTest.h"

#include "engine/FileService.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Rgba8.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::TouchEventType;
using engine::Vec2;
using testsupport::HeadlessGameTest;

namespace {

// A scene with a red backdrop and one 200 x 200 touch area at (100, 100) that records what it
// is told.
class FixtureTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        // A skip or a fatal failure in the base class returns only from the base's SetUp, so it
        // has to be asked for here before a scene is run on a view that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run([this] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(engine::ColorLayer::create(engine::Rgba8(200, 30, 30, 255)));
            area_ = engine::Widget::create();
            area_->setContentSize(engine::Size(200, 200));
            // With the anchor at its corner, the area covers 100 to 300 on both axes. The points
            // used below depend on this: 150 and 290 lie inside, 350 outside.
            area_->setAnchorPoint(Vec2(0, 0));
            area_->setPosition(100, 100);
            area_->setTouchEnabled(true);
            area_->setTouchHandler([this](engine::Widget*, TouchEventType type) { events_.push_back(type); });
            scene->addChild(area_);
            return scene;
        }));
    }

    // Null until SetUp has built the scene. The fixture does not delete it; the tests use it while
    // the scene is running.
    engine::Widget* area_ = nullptr;
    // Event types in order of arrival. They pile up over a test, so each new gesture is preceded
    // by a clear.
    std::vector<TouchEventType> events_;
};

TEST_F(FixtureTest, TouchesArriveAtDesignCoordinates) {
    EXPECT_TRUE(tap(Vec2(150, 150)));
    EXPECT_FALSE(tap(Vec2(350, 350))) << "outside the area";
    // Checked after both taps, so it also proves that the tap outside left no event behind.
    EXPECT_EQ(events_, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));

    events_.clear();
    EXPECT_TRUE(tap(area_));
    EXPECT_EQ(events_.size(), 2u);

    // A drag passes every intermediate move on before the release; a cancelled touch ends
    // without one.
    events_.clear();
    // Six is the number of moves between press and release, so eight events are expected: one
    // Began, six Moved and one Ended.
    EXPECT_TRUE(drag(Vec2(110, 110), Vec2(290, 290), 6));
    std::vector<TouchEventType> dragged{TouchEventType::Began};
    dragged.insert(dragged.end(), 6, TouchEventType::Moved);
    dragged.push_back(TouchEventType::Ended);
    EXPECT_EQ(events_, dragged);

    events_.clear();
    ASSERT_TRUE(press(Vec2(200, 200)));
    cancel();
    EXPECT_EQ(events_, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Cancelled}));
}

// The area starts at x = 100 and moves 300 in one second: 100 + 75 = 175 after 0.25 s, 325 after
// 0.75 s and 400 at the end.
TEST_F(FixtureTest, TheVirtualClockRunsActionsToTheSecond) {
    area_->runAction(engine::MoveBy::create(1.0f, Vec2(300, 0)));
    advance(0.25);
    EXPECT_NEAR(area_->positionX(), 175, 0.01);
    advance(0.5);
    EXPECT_NEAR(area_->positionX(), 325, 0.01);
    step(0.25);
    EXPECT_NEAR(area_->positionX(), 400, 0.01);
    // Time beyond the action's length must not carry the area any further.
    advance(2);
    EXPECT_NEAR(area_->positionX(), 400, 0.01);
}

TEST_F(FixtureTest, ScreenshotsShowTheFrame) {
    const golden::Picture p = frame();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    // Pixels lie row by row with four bytes each, so the index is (row * width + column) * 4. In a
    // picture 4 wide and 2 high, the middle would be (1 * 4 + 2) * 4 = 24. The cast makes the
    // multiplication run in size_t.
    const unsigned char* middle = &p.rgba[(static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
    // The backdrop has red 200 and green 30; the limits leave room for small differences in
    // drawing.
    EXPECT_GT(middle[0], 180);
    EXPECT_LT(middle[1], 60);

    const std::string path = screenshot("headless-game-fixture");
    ASSERT_FALSE(path.empty());
    golden::Picture shot;
    // The file is read back, so the size is checked on what was written and not on the frame in
    // memory.
    ASSERT_TRUE(golden::loadPicture(path, shot));
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_EQ(shot.height, kHeight);
}

TEST_F(FixtureTest, EachTestStartsWithAnEmptyWritableDirectoryAndReadsWhatWasSaved) {
    // These checks come before the flush below, which creates the settings file. A file that does
    // not exist reads as an empty string.
    EXPECT_TRUE(savedFiles().empty());
    EXPECT_FALSE(isSaved(engine::UserSettings::kFileName));
    EXPECT_EQ(readSaved(engine::UserSettings::kFileName), "");
    EXPECT_EQ(savedPath("x"), engine::FileService::instance().writableDirectory() + "x");

    engine::UserSettings::instance().setInt("launch_count", 3);
    ASSERT_TRUE(engine::UserSettings::instance().flush());
    EXPECT_EQ(savedFiles(), std::vector<std::string>{engine::UserSettings::kFileName});
    EXPECT_TRUE(isSaved(engine::UserSettings::kFileName));
    // The quotes belong to the search: the name must stand as a complete JSON string, not as part
    // of a longer one.
    EXPECT_NE(readSaved(engine::UserSettings::kFileName).find("\"launch_count\""), std::string::npos);
}

} // namespace
