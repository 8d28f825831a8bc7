#pragma once

#include <cstdint>

// Asks the player, from the third won game after a reset on, to rate the game in the app store;
// its state lives in three user settings (named by the settings store), the class holds none.
class AppRater {
public:
    // The number of calls since a reset that pass without a prompt.
    static constexpr int32_t kCallsUntilPrompt = 2;

    // The waiting time after the first call before a prompt, in milliseconds: none.
    static constexpr int64_t kPromptDelayMs = 0;

    // Counts a call (the game makes one per won game) and, from the third since a reset on,
    // shows the prompt on the running scene: "now" opens the store page and ends the prompts
    // for good, "later" starts the count again. Does nothing at all once the player agreed.
    static void app_launched();

    // The wall-clock time in milliseconds since 1970-01-01 UTC, as the model's clock reads it.
    static int64_t getCurrentTime();

    // Starts the count again: no calls and no first date, flushed at once.
    static void resetCounter();

    // Opens the game's page in the app store.
    static void openMarket();

private:
    AppRater() = delete;
    static void showPrompt();
};
