/*
 * Looks up picture paths by the indexes held in the settings, read through a replaceable settings
 * manager.
 */
#include "storage/CustomConfig.h"

#include "engine/FileService.h"
#include "engine/settings/UserSettings.h"
#include "storage/ResourcePaths.h"
#include "storage/SettingsManager.h"

#include <atomic>

namespace {

// Borrowed, not deleted here; null selects the fallback manager in settingsManager().
std::atomic<SettingsManager*> g_manager{nullptr};

} // namespace

void CustomConfig::setSettingsManager(SettingsManager* manager) {
    g_manager.store(manager);
}

SettingsManager& CustomConfig::settingsManager() {
    if (SettingsManager* manager = g_manager.load())
        return *manager;
    // Built on the first call that finds no manager set, then reused.
    static SettingsManager own;
    return own;
}

std::string CustomConfig::getCurrentGameBg() {
    const int index = settingsManager().getSettings().gameBackground;
    if (index != 0)
        return ResourcePaths::gameBackgrounds[index];
    const std::string fallback = ResourcePaths::gameBackgrounds[1];
    const std::string custom =
        engine::UserSettings::instance().getString(SettingsManager::kCustomGameBackground, fallback);
    // The stored picture may have gone since it was chosen, so its existence is checked on each
    // call.
    return !custom.empty() && engine::FileService::instance().exists(custom) ? custom : fallback;
}

std::string CustomConfig::getCurrentCardBg() {
    return ResourcePaths::cardBackgrounds[settingsManager().getSettings().cardBackground];
}
