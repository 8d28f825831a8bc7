/*
 * Reads the player's choices from the user settings store. getSettings refreshes the member
 * settings and returns a copy, while leftHand and soundOn ask the store directly.
 */
#include "storage/SettingsManager.h"

#include "engine/settings/UserSettings.h"
#include "storage/ResourcePaths.h"

namespace {

// Keeps later table lookups in range: with a count of 21, a stored 20 is kept, but 21 or -1 gives
// defaultValue, which is itself not checked.
int32_t readIndex(engine::UserSettings& store, const char* key, int32_t defaultValue, int32_t count) {
    const int32_t value = store.getInt(key, defaultValue);
    return value >= 0 && value < count ? value : defaultValue;
}

} // namespace

Settings SettingsManager::getSettings() {
    engine::UserSettings& store = engine::UserSettings::instance();
    settings.leftHand = store.getBool(kLeftHand, kLeftHandDefault);
    settings.drawThree = store.getBool(kDrawThree, kDrawThreeDefault);
    settings.cardBackground =
        readIndex(store, kCardBackground, kCardBackgroundDefault, ResourcePaths::cardBackgroundCount);
    settings.gameBackground =
        readIndex(store, kGameBackground, kGameBackgroundDefault, ResourcePaths::gameBackgroundCount);
    settings.cardFace = readIndex(store, kCardFace, kCardFaceDefault, ResourcePaths::cardFaceCount);
    return settings;
}

void SettingsManager::initSettings() {
    // Called only to fill the member settings; the returned copy is dropped.
    getSettings();
}

bool SettingsManager::leftHand() const {
    return engine::UserSettings::instance().getBool(kLeftHand, kLeftHandDefault);
}

bool SettingsManager::soundOn() const {
    return engine::UserSettings::instance().getBool(kAudio, kAudioDefault);
}

// Changes only the store: settings.drawThree keeps its old value until getSettings runs again.
bool SettingsManager::setDrawThree(bool on) {
    engine::UserSettings& store = engine::UserSettings::instance();
    store.setBool(kDrawThree, on);
    return store.flush();
}
