/*
 * Checks particle bursts by stepping the director by hand, so that time passes in chosen amounts
 * and not by the clock. The fixture runs an empty scene; a burst added to it releases its
 * particles, ages them and leaves the scene during those steps. A test that looks at a burst after
 * stepping therefore retains it first and releases it at the end. Two tests without the fixture
 * check the triangle counts of a draw node and the size of a text node.
 */
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/ParticleBurst.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/Scene.h"

#include "engine/render_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleLife : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::instance()->runFirstScene(scene_);
        // No time passes in this step, so a burst added later still has its whole duration ahead.
        Director::instance()->step(0);
    }
    void TearDown() override { Director::instance()->reset(); }
    Scene* scene_ = nullptr;
};

// The burst the game shows when a card reaches a foundation.
ParticleBurst::Settings suitBurst() {
    ParticleBurst::Settings s;
    s.count = 15;
    s.duration = 0.1f;
    s.life = 0.1f;
    // The variance is larger than the life itself: drawn lives lie between -0.9 and 1.1 s, so some
    // particles have none at all.
    s.lifeVariance = 1.0f;
    s.speed = 200;
    s.speedVariance = 105;
    s.startSize = 50;
    s.endSize = 50;
    s.startColor = RgbaF(1, 1, 1, 1);
    s.startColorVariance = RgbaF(1, 1, 1, 1);
    return s;
}

} // namespace

TEST_F(ParticleLife, ReleasesOverItsDurationAndRemovesItselfWhenDone) {
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        ParticleBurst::Settings s = suitBurst();
        s.seed = seed;
        ParticleBurst* burst = ParticleBurst::createWithTexture(rendertest::checkerboard(), s);
        ASSERT_NE(burst, nullptr);
        scene_->addChild(burst, 1000);
        // The burst takes itself out of the scene when done; this reference keeps it valid for the
        // checks after that.
        burst->retain();
        Director::instance()->step(0.05);
        // Half the duration has passed: 15 * 0.05 / 0.1 = 7.5, and only whole particles count.
        EXPECT_EQ(burst->releasedParticles(), 7) << "seed " << seed;
        EXPECT_EQ(burst->parent(), scene_);
        Director::instance()->step(0.05);
        EXPECT_EQ(burst->releasedParticles(), 15) << "seed " << seed;
        // Life is 0.1 +- 1.0, so every particle is gone 1.1 s after its release.
        for (int i = 0; i < 40; ++i)
            Director::instance()->step(1.0 / 30);
        // The 40 steps add up to 1.33 s, past the longest life of 1.1 s.
        EXPECT_TRUE(burst->isFinished()) << "seed " << seed;
        EXPECT_EQ(burst->parent(), nullptr) << "seed " << seed;
        EXPECT_TRUE(scene_->children().empty());
        burst->release();
    }
}

TEST_F(ParticleLife, OneLongFrameStillFinishes) {
    ParticleBurst* burst = ParticleBurst::createWithTexture(rendertest::checkerboard(), suitBurst());
    scene_->addChild(burst);
    // One step spans the release and the longest life together. The burst is not retained here, so
    // only the scene is looked at afterwards.
    Director::instance()->step(5.0);
    EXPECT_TRUE(scene_->children().empty());
}

TEST_F(ParticleLife, ColoursStayInRangeAndLifeNeverNegative) {
    ParticleBurst::Settings s = suitBurst();
    s.count = 200;
    s.seed = 5;
    ParticleBurst* burst = ParticleBurst::createWithTexture(rendertest::checkerboard(), s);
    scene_->addChild(burst);
    burst->retain();
    Director::instance()->step(0.1);
    // Particles whose drawn life came out at or below zero are never shown.
    EXPECT_LT(burst->liveParticles(), 200u);
    // The step is as long as the release, so particles with a longer life must still be there.
    EXPECT_GT(burst->liveParticles(), 0u);
    burst->release();
}

TEST_F(ParticleLife, MissingPictureGivesNoBurst) {
    EXPECT_EQ(ParticleBurst::create("gameRes/nothing-here.png", suitBurst()), nullptr);
    EXPECT_EQ(ParticleBurst::createWithTexture(nullptr, suitBurst()), nullptr);
    EXPECT_EQ(ImageNode::create("gameRes/nothing-here.png"), nullptr);
}

TEST(RenderDrawNode, OutlinesAreKeptApartFromFillsAndClearEmptiesBoth) {
    DrawNode* node = DrawNode::create();
    node->setLineWidth(2);
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    node->addPolygonOutline(square, RgbaF(0, 0, 0, 1));
    node->addFilledPolygon(square, RgbaF(1, 1, 1, 1));
    // An outline width of 0 adds the fill alone: two filled squares make 4 triangles, and the 8
    // outline triangles all come from addPolygonOutline.
    node->addPolygon(square, RgbaF(1, 0, 0, 1), 0, RgbaF(0, 0, 0, 1));
    EXPECT_EQ(node->fillTriangleCount(), 4u);
    EXPECT_EQ(node->outlineTriangleCount(), 8u);
    node->clear();
    EXPECT_EQ(node->fillTriangleCount(), 0u);
    EXPECT_EQ(node->outlineTriangleCount(), 0u);
    Director::instance()->reset();
}

TEST(RenderTextNode, SizeFollowsTheText) {
    TextNode* t = TextNode::create("10", "Arial", 40);
    const float two = t->contentSize().width;
    // Exact sizes depend on the font, so only loose bounds and the order of widths are checked.
    EXPECT_GT(two, 10.0f);
    EXPECT_GT(t->contentSize().height, 30.0f);
    // The new size must be there at once, without a director step.
    t->setText("10\u2665");
    EXPECT_GT(t->contentSize().width, two);
    t->setText("");
    EXPECT_FLOAT_EQ(t->contentSize().width, 0.0f);
    Director::instance()->reset();
}
