#pragma once

// Shared set-up of the screen tests: a running 720 x 1280 scene with English texts, touches
// injected through the engine's input dispatcher, and the virtual clock stepped by hand.

#include "services/i18n/I18nManager.h"
#include "engine/director/Director.h"
#include "engine/nodes/ImageNode.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/scene/Scene.h"
#include "screens/AlertView.h"
#include "screens/VisibleRect.h"
#include "support/WritableDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace screenstest {

// The languages the game ships string files for.
constexpr const char* kLanguages[] = {"en", "fr", "de", "es", "it", "pt"};

// Gives the text lookup back its device language however a test that fixed one ends.
struct DeviceLanguageAgain {
    ~DeviceLanguageAgain() { i18n::I18nManager::getInstance()->setLanguageSource(&engine::DeviceLanguage::current); }
};

// A 720 x 1280 scene whose background is the README's dealt table (or, when that picture is
// missing, the default felt), for pictures of a screen as a player sees it. Null when neither
// picture loads.
inline engine::Scene* sceneOverTable() {
    engine::Scene* scene = engine::Scene::create();
    const std::string table = std::string(QM_RESOURCE_DIR) + "/../docs/screenshots/table.png";
    engine::ImageNode* back = engine::ImageNode::create(table);
    if (!back)
        back = engine::ImageNode::create("gameRes/custom_gamebg_00.png");
    if (!scene || !back)
        return nullptr;
    back->setContentSize(engine::Size(720, 1280));
    back->setAnchorPoint(engine::Vec2(0, 0));
    scene->addChild(back);
    return scene;
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setDesignResolution(engine::Size(720, 1280), engine::ResolutionPolicy::FixedHeight);
        VisibleRect::reset();
        i18n::I18nManager::getInstance()->setLanguage("en");
        scene_ = engine::Scene::create();
        director()->runFirstScene(scene_);
        director()->step(0);
    }

    void TearDown() override {
        director()->reset();
        VisibleRect::reset();
        i18n::I18nManager::getInstance()->setLanguageSource(&engine::DeviceLanguage::current);
    }

    static engine::Director* director() { return engine::Director::instance(); }

    // Makes count frame steps of dt seconds each.
    static void steps(int count, double dt) {
        for (int i = 0; i < count; ++i)
            director()->step(dt);
    }

    // Lets an alert's pop-up animation run to its end.
    static void settle() { steps(12, 1.0 / 30.0); }

    // The middle of a node's content in world space.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size s = node->contentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    static bool press(const engine::Vec2& p) { return director()->input().touchBegan(0, p); }
    static void release(const engine::Vec2& p) { director()->input().touchEnded(0, p); }

    // A touch that begins and ends at the middle of node.
    static void tap(const engine::Node* node) {
        const engine::Vec2 p = middleOf(node);
        press(p);
        release(p);
    }

    // A screen of class View on the scene, opened to its full size; null when it cannot be made.
    template <class View>
    View* openScreen() {
        View* view = View::create();
        EXPECT_NE(view, nullptr) << "the layout file is missing or lacks a node";
        if (!view)
            return nullptr;
        scene_->addChild(view);
        settle();
        return view;
    }

    // The children of parent of class View.
    template <class View>
    static std::vector<View*> childrenOf(const engine::Node* parent) {
        std::vector<View*> views;
        for (engine::Node* child : parent->children())
            if (View* view = dynamic_cast<View*>(child))
                views.push_back(view);
        return views;
    }

    // The children of parent that are alerts.
    static std::vector<AlertView*> alertsOn(const engine::Node* parent) { return childrenOf<AlertView>(parent); }

    engine::Scene* scene_ = nullptr;
};

} // namespace screenstest
