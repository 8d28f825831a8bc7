/*
 * Draws one fixed scene of card faces, a back and empty spots with TableRenderer and compares the
 * image with a stored picture. The fixture supplies fresh settings, the layout and the card
 * layers, while its base class supplies the runner. The scene has to be run before expectGolden
 * can compare it, and the test repeats this for each renderer driver.
 */
#include "table/SLayout.h"
#include "table/TableRenderer.h"

#include "engine/nodes/DrawNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "model/Deck.h"
#include "support/WritableDirectory.h"
#include "table/table_fixture.h"
#include "support/DriverSceneTest.h"

#include <gtest/gtest.h>

using engine::DrawNode;
using engine::Size;
using engine::Vec2;

namespace {

// Four columns of 112 after a left margin of 12 fill the width exactly: 12 + 4 x 112 = 460.
constexpr int kWidth = 460;
constexpr int kHeight = 330;

// A few cards and spots drawn by the card drawing at the size of a 720 x 1280 table, shot
// headless and compared with the golden picture of the renderer driver in use.
class CardGolden : public testsupport::DriverSceneTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings_.ok());
        ASSERT_TRUE(layout_.initLayoutForHand(720, 1280, false));
        open(kWidth, kHeight);
    }

    DrawNode* cardLayer(float x, float y) {
        DrawNode* node = DrawNode::create();
        node->setContentSize(Size(static_cast<float>(static_cast<int>(layout_.cardWidth + 2)),
                                  static_cast<float>(static_cast<int>(layout_.cardHeight + 2))));
        node->setLineWidth(2);
        node->setPosition(x, y);
        return node;
    }

    // The picture on the card back is read from the settings, so a fresh store keeps a developer's
    // own choice out of the image.
    testsupport::WritableDirectory settings_{"table"};
    SLayout layout_;
    TableRenderer renderer_{&layout_};
};

TEST_P(CardGolden, FacesBacksAndSpots) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Rgba8(20, 100, 60, 255), kWidth, kHeight));

    struct Face {
        const char* card;
        int style;
    };
    // Style 0 puts a suit picture in the centre; style 1 brings in the court art of the queen and
    // king.
    const Face faces[] = {{"AS", 0}, {"10D", 0}, {"QH", 1}, {"KC", 1}};
    for (int i = 0; i < 4; ++i) {
        DrawNode* node = cardLayer(12.0f + i * 112.0f, 172.0f);
        renderer_.drawCardInStyle(card(faces[i].card), 0, 0, faces[i].style, node);
        scene->addChild(node);
    }

    DrawNode* back = cardLayer(12.0f, 14.0f);
    renderer_.drawCardBack(0, 0, back);
    scene->addChild(back);

    DrawNode* spots = DrawNode::create();
    spots->setLineWidth(2);
    // Spots are placed by their centre, card layers by their lower left corner. Half a card plus 1
    // undoes what the spot drawing subtracts, so the spots line up with the back at y = 14 and
    // with the columns 12 + 112 = 124 and 12 + 224 = 236.
    const float middle = 14.0f + layout_.cardHeight / 2.0f + 1.0f;
    renderer_.drawFoundationSpot(Vec2(124.0f + layout_.cardWidth / 2.0f + 1.0f, middle), spots);
    renderer_.drawDeckSpot(Vec2(236.0f + layout_.cardWidth / 2.0f + 1.0f, middle), spots);
    scene->addChild(spots);

    DrawNode* emptyPile = cardLayer(348.0f, 14.0f);
    renderer_.drawDeckCompact(Deck(), Vec2(0, 0), emptyPile);
    scene->addChild(emptyPile);

    runner_.run(scene);
    expectGolden("table", "faces_backs_spots");
}

INSTANTIATE_TEST_SUITE_P(Drivers, CardGolden,
                         ::testing::Values(engine::RenderDriver::OpenGL, engine::RenderDriver::Software),
                         [](const ::testing::TestParamInfo<engine::RenderDriver>& info) {
                             return testsupport::driverLabel(info.param);
                         });

} // namespace
