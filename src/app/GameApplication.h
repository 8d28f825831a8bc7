#pragma once

#include "engine/director/Application.h"

#include <string>
#include <vector>

// The game's application object: sets up the view and screen geometry at launch (30 frames a
// second, a 720 x 1280 design of fixed height), seeds the random generator, wipes stored data on
// a true first run and runs the game scene; stops and restarts drawing and sound around the
// background and tells the game with "onPause" and "onResume".
class GameApplication : public engine::Application {
public:
    // Where the game keeps its files and finds its resources; empty keeps the engine's default.
    struct Places {
        std::string writableDirectory;
        std::vector<std::string> resourceDirectories;
    };

    // The view's name, the window title.
    static constexpr const char* kViewName = "Quillmere";

    // Seconds between frames: 30 frames per second.
    static constexpr float kFrameInterval = 1.0f / 30.0f;

    // The design resolution (portrait) and the resource size behind the content scale.
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

    // An application using places. The view is the director's when one was set before the
    // launch (a headless run), otherwise the platform's window, made at launch.
    explicit GameApplication(const Places& places = Places());

    // Shuts the audio engine down.
    ~GameApplication() override;

    // Asks for 8-bit colour and alpha, 24-bit depth, 8-bit stencil, no multisampling.
    void initContextAttributes() override;

    // The launch sequence; false only when no view can be had.
    bool onLaunchFinished() override;

    // Stops drawing, pauses every sound, posts "onPause".
    void onEnteredBackground() override;

    // Restarts drawing, resumes every sound, posts "onResume".
    void onEnteringForeground() override;

    // Whether this launch wiped the stored game data (a true first run).
    bool wipedOnLaunch() const { return wiped; }

private:
    bool wiped = false;
};
