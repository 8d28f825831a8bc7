/*
 * Shows the stored settings in a pop-up list and acts on a release by the name of the touched
 * item. initUI() sets up the panel and list first, because the rows and both switches are looked
 * up in that list. A switch keeps its shown state in its button's tag; a flip changes tag, picture
 * and stored value together, and the caller then tells the table or the audio. Other rows open the
 * appearance screen on a tab or hand an address to the link opener.
 */
#include "screens/SettingView.h"

#include "screens/LinkOpener.h"

#include "services/AudioManager.h"
#include "services/LocalInfo.h"
#include "services/i18n/I18nManager.h"
#include "session/GameEvent.h"
#include "engine/FileService.h"
#include "engine/director/Director.h"
#include "engine/settings/UserSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"
#include "screens/CustomView.h"
#include "screens/VisibleRect.h"
#include "screens/WidgetLookup.h"
#include "storage/SettingsManager.h"

#include <climits>
#include <cstdlib>
#include <cstring>

using engine::Button;
using engine::Node;
using engine::TextWidget;
using engine::TouchEventType;
using engine::Widget;

// This table, kRowTitleKeys and kRowReacts are read with one index, so a row is added or moved in
// all three. Entries 2 ("custom") and 6 ("information") are the headers, marked false in
// kRowReacts.
const char* const SettingView::kRowNames[kRowCount] = {
    "pref_left_hand", "pref_audio",  "custom",       "pref_game_background", "pref_card_face",
    "pref_card_background", "information", "setting_googleplay", "settings_privacy"};

const char* const SettingView::kRowTitleKeys[kRowCount] = {
    "settings_left_hand_title", "settings_audio_title",  "custom",
    "settings_custom_gamebg",   "settings_custom_cardface", "settings_custom_cardbg",
    "settings_about",           "setting_googleplay",       "settings_privacy"};

const bool SettingView::kRowReacts[kRowCount] = {true, true, false, true, true, true, false, true, true};

using screens::localised;
using screens::setTextOf;
using screens::textNamed;

namespace {

// A path as the path part of a file address: every byte but letters, digits, "/" and "-._~"
// percent-encoded, so spaces and non-ASCII names survive the trip to the browser.
std::string encodedPath(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: a negative char would index outside the hex digits. A space
    // (0x20) becomes "%20", and a two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::strchr("/-._~", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

SettingView* SettingView::create() {
    return createBuilt<SettingView>();
}

bool SettingView::initUI() {
    if (!setUpPanel(kLayoutFile, "title_activity_settings"))
        return false;
    listView_ = setUpPanelList();
    if (!listView_)
        return false;
    setUpRows();
    leftHandSwitch_ =
        setUpSwitch("pref_left_hand", "lefthandbtn", SettingsManager::kLeftHand, SettingsManager::kLeftHandDefault);
    soundSwitch_ = setUpSwitch("pref_audio", "audiobtn", SettingsManager::kAudio, SettingsManager::kAudioDefault);
    // Both switches are required because the toggles use them without a null check.
    if (!leftHandSwitch_ || !soundSwitch_)
        return false;
    // The appearance screen is opened from here: its tiles are decoded on a thread while the
    // player looks at the settings, so that its first frame only shows them.
    CustomView::decodeAhead();
    return true;
}

SettingView::~SettingView() {
    // Closed without opening the appearance screen: its tiles decoded ahead go too.
    CustomView::dropDecodedAhead();
}

void SettingView::setUpRows() {
    for (int i = 0; i < kRowCount; ++i) {
        Widget* row = listView_->itemByName(kRowNames[i]);
        // A row the layout lacks is skipped, while a missing switch makes initUI() fail.
        if (!row)
            continue;
        if (kRowReacts[i])
            row->setTouchHandler(itemHandler());
        setTextOf(row, "title", localised(kRowTitleKeys[i]));
    }
}

// Finds the button inside its row and shows the stored value, or byDefault when the key has none
// yet. Null when the row or the button is missing, or when the node is not a button.
Button* SettingView::setUpSwitch(const char* row, const char* name, const char* key, bool byDefault) {
    const Widget* item = listView_->itemByName(row);
    Button* button = item ? dynamic_cast<Button*>(item->childByName(name)) : nullptr;
    if (!button)
        return nullptr;
    showState(button, engine::UserSettings::instance().getBool(key, byDefault));
    button->setTouchHandler(itemHandler());
    return button;
}

void SettingView::showState(Button* button, bool on) {
    // The tag is the state flip() reads back: 1 is on, 0 is off.
    button->setTag(on ? 1 : 0);
    button->loadNormalPicture(on ? kSwitchOnPicture : kSwitchOffPicture);
}

// Turns the state shown by the tag around, stores it and returns the new state. A button tagged 1
// becomes 0 and the result is false.
bool SettingView::flip(Button* button, const char* key) {
    const bool on = button->tag() != 1;
    showState(button, on);
    engine::UserSettings& settings = engine::UserSettings::instance();
    settings.setBool(key, on);
    settings.flush();
    return on;
}

void SettingView::toggleLeftHand() {
    // The new value is stored before the event goes out, so a listener that reads the setting
    // finds the chosen hand.
    flip(leftHandSwitch_, SettingsManager::kLeftHand);
    // The table lays itself out again for the chosen hand.
    GameEvent::post(LeftHandSet);
}

void SettingView::toggleSound() {
    AudioManager::setAudioOpen(flip(soundSwitch_, SettingsManager::kAudio));
}

CustomView* SettingView::openCustomView(int tab) {
    Node* scene = parent();
    // The screen is created only when there is a parent to add it to.
    CustomView* custom = scene ? CustomView::create() : nullptr;
    if (!custom)
        return nullptr;
    // Beside this screen on the game scene; closing it shows this screen again.
    scene->addChild(custom);
    custom->show(tab);
    return custom;
}

std::string SettingView::privacyPolicyAddress() {
    const engine::FileService& files = engine::FileService::instance();
    std::string found = files.fullPath(kPrivacyPolicyFile);
    if (found.empty())
        found = files.fullPath(kCheckoutPrivacyPolicyFile);
    if (found.empty())
        return {};
    char resolved[PATH_MAX];
    // A file address needs an absolute path: realpath() resolves the ".." of the checkout path and
    // fails when the file does not exist, which gives an empty address.
    if (!::realpath(found.c_str(), resolved))
        return {};
    return "file://" + encodedPath(resolved);
}

void SettingView::onItemAction(engine::Object* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    const Node* node = dynamic_cast<Node*>(sender);
    if (!node)
        return;
    const std::string& name = node->name();
    if (name == "closeBtn") {
        dismiss();
    } else if (name == "pref_left_hand" || name == "lefthandbtn") {
        // The row and the button on it both carry the handler, so a release on either one flips
        // the switch.
        toggleLeftHand();
    } else if (name == "pref_audio" || name == "audiobtn") {
        toggleSound();
    } else if (name == "pref_game_background") {
        openCustomView(0);
    } else if (name == "pref_card_face") {
        openCustomView(1);
    } else if (name == "pref_card_background") {
        openCustomView(2);
    } else if (name == "setting_googleplay") {
        LinkOpener::open(kMoreGamesKeyword);
    } else if (name == "settings_privacy") {
        const std::string address = privacyPolicyAddress();
        // Without a policy file the entry does nothing.
        if (!address.empty())
            LinkOpener::open(address);
    }
}
