#pragma once

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

// A running scene of 720 x 1280 design units, with the engine reset before and after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setDesignResolution(engine::Size(720, 1280), engine::ResolutionPolicy::FixedHeight);
        scene_ = engine::Scene::create();
        director()->runFirstScene(scene_);
    }

    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::instance(); }

    // Makes count frame steps of dt seconds each.
    static void steps(int count, double dt) {
        for (int i = 0; i < count; ++i)
            director()->step(dt);
    }

    engine::Scene* scene_ = nullptr;
};
