#pragma once

#include "engine/ui/TouchEventType.h"
#include "screens/BaseView.h"

#include <string>

class CustomView;

namespace engine {
class Button;
class ListView;
class Node;
class Object;
}

// The settings screen: a pop-up list with the left-hand and sound switches, the entries that
// open the customisation screen on one of its tabs, more games and the privacy policy.
class SettingView : public BaseView {
public:
    // The layout file the screen is built from.
    static constexpr const char* kLayoutFile = "SettingView.csb";

    // The switch pictures: on, and off.
    static constexpr const char* kSwitchOnPicture = "gameRes/checkbox_mask.png";
    static constexpr const char* kSwitchOffPicture = "gameRes/checkbox_bg.png";

    // The keyword that makes the platform open the page of our other games.
    static constexpr const char* kMoreGamesKeyword = "moregame";

    // The privacy policy, looked up through the resource directories: an installed game keeps
    // it among its resources, a checkout in the docs folder beside them.
    static constexpr const char* kPrivacyPolicyFile = "docs/PRIVACY.md";
    static constexpr const char* kCheckoutPrivacyPolicyFile = "../docs/PRIVACY.md";

    // The number of rows whose title the screen sets.
    static constexpr int kRowCount = 9;

    // The rows in the order the screen sets them up, the localised keys of their titles, and
    // whether they take touches (the two section headers do not).
    static const char* const kRowNames[kRowCount];
    static const char* const kRowTitleKeys[kRowCount];
    static const bool kRowReacts[kRowCount];

    // A new settings screen showing the stored choices; null when it cannot be made, its
    // layout file included (a screen without its close button would block the game for good).
    static SettingView* create();

    // Builds the screen from its layout file, starts the pop-up and shows the stored switch
    // states; false when the layout lacks a node the screen needs.
    bool initUI() override;

    // The touch handler of the close button, the active rows and the two switches. Only a
    // release acts; the sender's name decides what happens. Other stages and senders do nothing.
    void onItemAction(engine::Object* sender, engine::TouchEventType type) override;

    // Opens the customisation screen on tab 0 (table background), 1 (card face) or 2 (card
    // back), added to this screen's parent; the screen returned, or null when this screen has
    // no parent or the customisation screen cannot be made.
    CustomView* openCustomView(int tab);

    // The address the privacy entry opens: a "file://" address of the privacy policy, or empty
    // when the file is not installed.
    static std::string privacyPolicyAddress();

    // The list of rows and the two switches (null when the layout could not be loaded).
    engine::ListView* listView() const { return listView_; }
    engine::Button* leftHandSwitch() const { return leftHandSwitch_; }
    engine::Button* soundSwitch() const { return soundSwitch_; }

private:
    SettingView() = default;
    ~SettingView() override;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    void setUpRows();
    engine::Button* setUpSwitch(const char* row, const char* name, const char* key, bool byDefault);
    static void showState(engine::Button* button, bool on);
    static bool flip(engine::Button* button, const char* key);
    void toggleLeftHand();
    void toggleSound();

    engine::ListView* listView_ = nullptr;
    engine::Button* leftHandSwitch_ = nullptr;
    engine::Button* soundSwitch_ = nullptr;
};
