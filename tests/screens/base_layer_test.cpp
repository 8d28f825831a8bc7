/*
 * Checks when a layer hears the pause and resume notifications and the key releases: while it is
 * on the running scene, and neither before nor after. LoggingLayer writes its virtual calls into
 * one growing log, so each comparison covers the whole history and also catches a call that came
 * twice. Its senders list has entries for pause and resume alone, so its indexes do not match
 * those of the log.
 */
#include "screens/BaseLayer.h"
#include "screens_fixture.h"

#include <string>
#include <vector>

using screenstest::ScreensTest;

namespace {

// A screen that logs its virtual calls.
class LoggingLayer : public BaseLayer {
public:
    static LoggingLayer* create() { return engine::createInitialised<LoggingLayer>(); }
    void loadUI() override { log.push_back("loadUI"); }
    void onResume(engine::Object* sender) override {
        log.push_back("resume");
        senders.push_back(sender);
    }
    void onPause(engine::Object* sender) override {
        log.push_back("pause");
        senders.push_back(sender);
    }
    void onKeyReleased(engine::KeyCode key) override {
        // The base handler runs first, so the entry is written once BaseLayer has dealt with the
        // key.
        BaseLayer::onKeyReleased(key);
        log.push_back(key == engine::KeyCode::Back ? "back released" : "key released");
    }
    std::vector<std::string> log;
    std::vector<engine::Object*> senders;
};

class BaseLayerTest : public ScreensTest {
protected:
    static void post(const char* name, engine::Object* object = nullptr) {
        director()->notifications().post(name, object);
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(BaseLayerTest, ForwardsPauseAndResumeOnlyWhileOnTheScreen) {
    LoggingLayer* layer = LoggingLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->log, (Log{"loadUI"}));
    // The scene's hold on the layer ends with removeFromParent further down. This extra reference
    // keeps the layer alive to be checked and added again, and is given back at the end.
    layer->retain();

    post("onPause");
    EXPECT_EQ(layer->log, (Log{"loadUI"})) << "not yet on the screen";

    scene_->addChild(layer);
    engine::Object* sender = engine::Node::create();
    post("onPause", sender);
    post("onResume");
    EXPECT_EQ(layer->log, (Log{"loadUI", "pause", "resume"}));
    EXPECT_EQ(layer->senders, (std::vector<engine::Object*>{sender, nullptr}));

    layer->removeFromParent();
    post("onPause");
    post("onResume");
    EXPECT_EQ(layer->log, (Log{"loadUI", "pause", "resume"})) << "after leaving the scene";

    scene_->addChild(layer);
    post("onResume");
    EXPECT_EQ(layer->log, (Log{"loadUI", "pause", "resume", "resume"})) << "back on the scene, once";
    layer->release();
}

TEST_F(BaseLayerTest, ListensFromTheEndOfTheEntryNotFromTheEnter) {
    engine::Scene* next = engine::Scene::create();
    LoggingLayer* layer = LoggingLayer::create();
    next->addChild(layer);
    post("onPause");
    EXPECT_EQ(layer->log, (Log{"loadUI"}));

    director()->replaceScene(next);
    // replaceScene alone does not finish the change; a step of zero seconds lets the director
    // carry it out without any time passing.
    director()->step(0);
    post("onPause");
    EXPECT_EQ(layer->log, (Log{"loadUI", "pause"}));

    // A second finished entry without an exit does not double the registrations.
    layer->onEntryTransitionFinished();
    post("onResume");
    EXPECT_EQ(layer->log, (Log{"loadUI", "pause", "resume"}));
}

TEST_F(BaseLayerTest, HearsKeyReleasesWhileOnTheScreen) {
    LoggingLayer* layer = LoggingLayer::create();
    // Sent before the layer is added, so it must leave no entry. The later release is the single
    // one expected in the log.
    director()->input().keyReleased(engine::KeyCode::Back);
    scene_->addChild(layer);
    director()->input().keyPressed(engine::KeyCode::Back);
    director()->input().keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(layer->log, (Log{"loadUI", "back released"}));
}
