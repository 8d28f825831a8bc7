/*
 * Decides whether the game is starting for the first time and, if so, clears its stored data. The
 * decision rests on a stored flag or, without one, on which files exist.
 */
#include "app/FirstRunWipe.h"

#include "engine/FileService.h"
#include "engine/settings/UserSettings.h"
#include "storage/JSONStorage.h"
#include "storage/SettingsManager.h"

// A stored flag outranks the files: true forces a wipe even beside saved games. Without a flag,
// one existing file is enough to keep the data.
bool FirstRunWipe::isFirstRun(bool settingsFileExists, bool flagStored, bool flagValue, bool gameDataExists) {
    if (flagStored)
        return flagValue;
    return !settingsFileExists && !gameDataExists;
}

bool FirstRunWipe::run() {
    engine::UserSettings& settings = engine::UserSettings::instance();
    const char* key = SettingsManager::kNeedClearData;
    const bool flagStored = settings.has(key);
    const bool flagValue = settings.getBool(key, SettingsManager::kNeedClearDataDefault);
    // The files are looked up before the flush below, which could itself create the settings file
    // and hide a first run.
    const bool firstRun = isFirstRun(engine::FileService::instance().exists(settings.filePath()), flagStored,
                                     flagValue, gameDataExists());
    if (!flagStored || flagValue) {
        settings.setBool(key, false);
        settings.flush();
    }
    if (firstRun)
        JSONStorage::clearAllData();
    return firstRun;
}

bool FirstRunWipe::gameDataExists() {
    const engine::FileService& files = engine::FileService::instance();
    return files.exists(JSONStorage::getPersistenceFile()) || files.exists(JSONStorage::getStatsFile(false)) ||
           files.exists(JSONStorage::getStatsFile(true));
}
