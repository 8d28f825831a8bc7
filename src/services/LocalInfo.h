#pragma once

#include <cstddef>
#include <string>

// The game's side of the bridge to the app's Java class "tools/LocalInfo": browser, gallery
// picker, vibration, advertisements and analytics. Each call looks the static Java method up
// and does nothing when the class or method is missing. The Java class calls back through the
// exported functions Java_tools_LocalInfo_transferPic and Java_tools_LocalInfo_transferPicFile
// (a picked picture's bytes or file, announced as "GameBackgroundPickerEvent" with its saved
// path; a file from the desktop's dialog thread is announced at the engine's next frame),
// Java_tools_LocalInfo_newGame and Java_tools_LocalInfo_replay ("AdsEvent" with "newGame" or
// "replay"), on the engine's thread.
class LocalInfo {
public:
    // The Java class, the custom events it leads to, and their texts.
    static constexpr const char* kJavaClass = "tools/LocalInfo";
    static constexpr const char* kAdsEvent = "AdsEvent";
    static constexpr const char* kNewGame = "newGame";
    static constexpr const char* kReplay = "replay";
    static constexpr const char* kPickerEvent = "GameBackgroundPickerEvent";

    // The largest picture file taken from the player.
    static constexpr std::size_t kPictureSizeLimit = 64u << 20;

    // Opens url in the browser; the keywords "rateapp" and "moregame" name the game's store
    // pages, which the Java side knows.
    static void openIOSUrlInBrowser(const std::string& url);

    // The address url stands for when the platform has no program to open it with (the
    // desktop without xdg-open), for the game to show; empty when it can be opened, when url
    // names no address, or without the Java side.
    static std::string addressWithoutOpener(const std::string& url);

    // Asks the Java side to let the player pick a picture (the game passes 0); a picked picture
    // arrives later as "GameBackgroundPickerEvent". The game's loop runs on meanwhile.
    static void getLocalPic(int request);

    // A short vibration.
    static void vibrate();

    // Shows or hides the banner advertisement.
    static void setBannerAdsVisible(bool visible);

    // Asks for an interstitial advertisement; nothing waits for it.
    static void showAds();

    // Asks for an interstitial advertisement; with withCallback, the Java side answers with
    // "AdsEvent" "newGame" (newGame true) or "replay" (false) once it has closed, or at once
    // when none is shown. Returns the Java result; false when the Java side is missing.
    static bool showAds(bool withCallback, bool newGame);

    // Records the analytics event name.
    static void logEvent(const std::string& name);

private:
    LocalInfo() = delete;
};
