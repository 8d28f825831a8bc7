#pragma once

#include <string>

class SettingsManager;

// Turns the stored appearance choices into the picture files to draw: the current table
// background (with the fall-back for a missing picture of the player's own) and card back.
// Static operations; the settings are read through the reader the game scene hands in.
class CustomConfig {
public:
    // Makes the lookups read the settings through manager (the game scene's reader); null
    // goes back to a reader of CustomConfig's own, which is also what is used until then.
    // The manager must outlive its use here.
    static void setSettingsManager(SettingsManager* manager);

    // The picture of the current table background: the built-in background chosen, or, for
    // choice 0, the player's picture stored under "user_custom_gamebackground" when a file
    // (or packaged resource) of that name exists, else the first built-in background.
    static std::string getCurrentGameBg();

    // The picture of the current card back.
    static std::string getCurrentCardBg();

private:
    CustomConfig() = delete;
    static SettingsManager& settingsManager();
};
