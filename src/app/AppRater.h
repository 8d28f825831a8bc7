#pragma once

#include <cstdint>

// Asks the player now and then to rate the game in the app store. Called once per won game:
// from the third call after a reset on, every call shows the prompt, until the player agrees
// (never again) or postpones (the count starts again). Its state lives in the user settings
// "dontshowagain", "launch_count" and "date_firstlaunch"; the class itself holds none.
class AppRater {
public:
    // The user-settings keys.
    static constexpr const char* kDontShowAgain = "dontshowagain";
    static constexpr const char* kLaunchCount = "launch_count";
    static constexpr const char* kDateFirstLaunch = "date_firstlaunch";

    // The number of calls since a reset that pass without a prompt.
    static constexpr int32_t kCallsUntilPrompt = 2;

    // The waiting time after the first call before a prompt, in milliseconds: none.
    static constexpr int64_t kPromptDelayMs = 0;

    // Counts a call and shows the prompt on the running scene when it is due; does nothing
    // at all once the player has agreed to rate.
    static void app_launched();

    // The wall-clock time in milliseconds since 1970-01-01 UTC.
    static int64_t getCurrentTime();

    // Starts the count again: no calls and no first date, flushed at once.
    static void resetCounter();

    // Opens the game's page in the app store.
    static void openMarket();

private:
    AppRater() = delete;
    static void showPrompt();
};
