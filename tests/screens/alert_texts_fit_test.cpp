/*
 * Puts each alert text, in each of the test languages, into the alert's real widgets and compares
 * the resulting boxes with the room the layout leaves. The fixture creates one alert per test and
 * finds its panel from the title text. The message test compares positions, so it brings the boxes
 * into the panel's space with inPanel; the title and label tests compare sizes alone. The alert is
 * not shown here, so no opening animation takes part.
 */
#include "services/i18n/I18nManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"
#include "screens/AlertView.h"
#include "screens_fixture.h"

#include <string>

using engine::Button;
using engine::Node;
using engine::Rect;
using engine::TextWidget;
using screenstest::ScreensTest;

namespace {

// The texts the game shows in alerts: messages, titles and button labels.
const char* const kMessages[] = {"completeTips", "have_no_valid_path", "deal_lost", "if_you_enjoy"};
const char* const kTitles[] = {"completeTitle", "rate"};
const char* const kLabels[] = {"now", "later", "sure", "cancel", "menu_new"};

// The part of a pill button picture that is the pill (the rest is its shadow), as fractions.
constexpr float kPillWidth = 284.0f / 300.0f;
// A button of 300 by 100 has a pill of 284 by 76, which leaves a label 284 - 24 = 260 units of
// width.
constexpr float kPillHeight = 76.0f / 100.0f;

class AlertTextsFit : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        alert_ = AlertView::create();
        ASSERT_NE(alert_, nullptr);
        ASSERT_NE(alert_->titleText(), nullptr) << "the alert's layout is missing";
        // The title's parent is the title bar and the bar's parent is the panel. The scale is set
        // to 1 because a panel at scale 0, as when an alert starts to open, has no usable inverse
        // for convertToNodeSpace.
        panel_ = alert_->titleText()->parent()->parent();
        panel_->setScale(1.0f);
    }

    // A child's box in the panel's space.
    Rect inPanel(const Node* node) const {
        const Rect box = node->boundingBox();
        if (node->parent() == panel_)
            return box;
        // boundingBox is in the space of the node's parent, so the corner goes through world space
        // into the panel's. The size is passed on as it is, which holds as long as nothing between
        // the node and the panel is scaled.
        const engine::Vec2 origin = panel_->convertToNodeSpace(node->parent()->convertToWorldSpace(box.origin));
        return Rect(origin, box.size);
    }

    AlertView* alert_ = nullptr;
    Node* panel_ = nullptr;
    i18n::I18nManager strings_;
};

} // namespace

TEST_F(AlertTextsFit, MessagesWrapBetweenTheTitleBarAndTheButtons) {
    const Rect title = inPanel(alert_->titleText()->parent());
    const Rect button = inPanel(alert_->positiveButton());
    const Rect single = inPanel(alert_->singlePositiveButton());
    // y grows upwards, so the message must stay above the higher of the two button tops: with tops
    // at 120 and 140 the limit is 140.
    const float floor = std::max(button.maxY(), single.maxY());
    for (const char* language : screenstest::kLanguages)
        for (const char* key : kMessages) {
            const std::string& text = strings_.getString(key, language);
            ASSERT_FALSE(text.empty()) << language << " " << key;
            alert_->messageText()->setText(text);
            const Rect box = inPanel(alert_->messageText());
            EXPECT_LE(box.maxY(), title.minY()) << language << " " << key << " runs into the title bar";
            EXPECT_GE(box.minY(), floor) << language << " " << key << " runs into the buttons";
            EXPECT_GE(box.minX(), title.minX()) << language << " " << key;
            EXPECT_LE(box.maxX(), title.maxX()) << language << " " << key;
        }
}

TEST_F(AlertTextsFit, TitlesFitTheTitleBar) {
    TextWidget* title = alert_->titleText();
    const float room = title->parent()->contentSize().width * 0.8f;  // clear of the suit marks
    for (const char* language : screenstest::kLanguages)
        for (const char* key : kTitles) {
            title->setText(strings_.getString(key, language));
            EXPECT_LE(title->contentSize().width, room) << language << " " << key;
            EXPECT_LE(title->contentSize().height, title->parent()->contentSize().height * 0.7f);
        }
}

TEST_F(AlertTextsFit, ButtonLabelsFitTheirPills) {
    for (Button* button : {alert_->singlePositiveButton(), alert_->negativeButton(), alert_->positiveButton()})
        for (const char* language : screenstest::kLanguages)
            for (const char* key : kLabels) {
                TextWidget* label = button->titleText();
                label->setText(strings_.getString(key, language));
                const engine::Size pill(button->contentSize().width * kPillWidth,
                                        button->contentSize().height * kPillHeight);
                EXPECT_LE(label->contentSize().width, pill.width - 24) << button->name() << " " << language << " " << key;
                EXPECT_LE(label->contentSize().height, pill.height) << button->name() << " " << language << " " << key;
            }
}
