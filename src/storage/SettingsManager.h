#pragma once

#include "storage/Settings.h"

#include <cstdint>

// Reads the player's layout and appearance choices from the engine's user settings, afresh on
// every call, stores the choices the game itself changes, and names every key the game keeps
// there with the value it reads as when absent. The game scene holds the one instance the game
// uses and hands it to the parts that read the choices.
class SettingsManager {
public:
    // Keys of the user settings and their values when absent. The five choices:
    static constexpr const char* kLeftHand = "pref_left_hand";
    static constexpr bool kLeftHandDefault = false;
    static constexpr const char* kDrawThree = "pref_draw_three";
    static constexpr bool kDrawThreeDefault = false;
    static constexpr const char* kGameBackground = "pref_game_background";
    static constexpr int32_t kGameBackgroundDefault = 1;
    static constexpr const char* kCardBackground = "pref_card_background";
    static constexpr int32_t kCardBackgroundDefault = 0;
    static constexpr const char* kCardFace = "pref_card_face";
    static constexpr int32_t kCardFaceDefault = 0;

    // The sound switch.
    static constexpr const char* kAudio = "pref_audio";
    static constexpr bool kAudioDefault = true;

    // The player's own pictures (string paths). An absent table-background picture reads as
    // the first built-in background, ResourcePaths::gameBackgrounds[1]; an absent card-back
    // picture reads as the empty string.
    static constexpr const char* kCustomGameBackground = "user_custom_gamebackground";
    static constexpr const char* kCustomCardBackground = "user_custom_cardbackground";

    // True until the first launch has cleared the stored game data.
    static constexpr const char* kNeedClearData = "needClearData";
    static constexpr bool kNeedClearDataDefault = true;

    // The rating prompt's bookkeeping.
    static constexpr const char* kDontShowAgain = "dontshowagain";
    static constexpr bool kDontShowAgainDefault = false;
    static constexpr const char* kLaunchCount = "launch_count";
    static constexpr int32_t kLaunchCountDefault = 0;
    static constexpr const char* kDateFirstLaunch = "date_firstlaunch";
    static constexpr double kDateFirstLaunchDefault = 0.0;

    // A reader holding the fresh-install choices until its first read.
    SettingsManager() = default;

    // Reads the five choices from the user settings, in the order left hand, draw three, card
    // back, table background, card face, with their defaults; keeps the result and returns a
    // copy. An index outside its picture table (only a damaged settings file holds one) reads
    // as its default, so no caller can index past a table.
    Settings getSettings();

    // The same read as getSettings, without a result.
    void initSettings();

    // Whether the table is laid out for the left hand, read afresh.
    bool leftHand() const;

    // Whether the sound effects are on, read afresh.
    bool soundOn() const;

    // Stores the draw mode and writes the settings file; false when the file could not be
    // written (the choice holds for this run all the same).
    bool setDrawThree(bool on);

private:
    Settings settings;
};
