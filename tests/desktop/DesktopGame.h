#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Helpers of the desktop tests: the real launcher started as its own process on the X server
// of the session (the tests run under Xvfb), found by its window title, and played through real
// X input (xdotool moves the pointer and presses keys, as a player would).
namespace desktoptest {

// Whether this program runs on an X server.
bool hasDisplay();

// One run of the launcher (build/quillmere) with its window.
class DesktopGame {
public:
    // Starts the launcher with the data directory and further options (for example
    // {"--size", "540x960"}); the process's output goes to a log file in the data directory.
    // The game plays to SDL's silent driver, unless machineSound leaves the choice of sound
    // driver to the game, as on a player's machine.
    DesktopGame(const std::string& dataDir, const std::vector<std::string>& options, bool machineSound = false);

    // Kills a process still running and waits for it.
    ~DesktopGame();

    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // Waits until the game's window (of the class "quillmere") is shown; false after timeout
    // seconds or when the process ended first.
    bool waitForWindow(double timeoutSeconds = 20.0);

    // The window's id and current size in pixels (after waitForWindow).
    unsigned long window() const { return window_; }
    bool windowSize(int& width, int& height) const;

    // The window's title as the X server has it.
    std::string title() const;

    // The size of the icon the window gives the desktop (_NET_WM_ICON); false without one.
    bool iconSize(int& width, int& height) const;

    // Sends the process a signal (SIGTERM: the session ends).
    void signal(int number) const;

    // Clicks the left (or another) mouse button at a window pixel, pressing and releasing in one
    // place; drags the left button from one pixel to another in small steps.
    void click(int x, int y, int button = 1) const;
    void drag(int fromX, int fromY, int toX, int toY) const;

    // A point of the game's design area (origin bottom left, y up; fixed height 1280) in window
    // pixels of the current size.
    void designToPixel(float designX, float designY, int& x, int& y) const;

    // Presses a key chord on the game window ("space", "ctrl+z", "Escape").
    void key(const std::string& chord) const;

    // Moves the window to the screen's corner and resizes it, then waits for the X server to
    // report the new size.
    bool resize(int width, int height) const;

    // Asks the window to close, as its close button does.
    void requestClose() const;

    // Writes what the window shows to a PNG file.
    bool screenshot(const std::string& path) const;

    // The colour of one window pixel; false outside the window.
    bool pixelAt(int x, int y, unsigned char rgb[3]) const;

    // Waits for the process to end; its exit status, or -1 when it did not end in time, or
    // 128 + the signal that ended it.
    int waitForExit(double timeoutSeconds = 20.0);

    // Ends the process at once (SIGKILL) and waits for it.
    void kill();

    // Whether the process is running.
    bool running();

    // The launcher's output so far.
    std::string log() const;

    // The process id of the launcher (the virtual machine: the start script execs it).
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    unsigned long window_ = 0;
    std::string logPath_;
};

// Waits until condition() holds, checking every 20 ms; false after timeout seconds.
template <typename Condition>
bool waitUntil(Condition condition, double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Runs a shell command line; its output without the last line end, empty on failure.
std::string run(const std::string& command);

} // namespace desktoptest
