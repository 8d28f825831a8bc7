/*
 * Runs the built game as a child process and operates it from outside, the way a player would. The
 * constructor starts the process, waitForWindow finds its window, and the input, size and picture
 * functions then work on that window through xdotool or Xlib. Exit handling goes through running,
 * which collects the child's status once and keeps it for later calls. The X connection is shared
 * by all DesktopGame objects of the test program.
 */
#include "desktop/DesktopGame.h"

#include "engine/image/Image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace desktoptest {

namespace {

// An X error (a window that has just gone, a picture of a window partly off the screen) fails
// the one request; the default handler would end the test program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The X connection of the test program, opened on first use.
Display* xDisplay() {
    // Initialized once, with the error handler in place before the first request. If opening
    // fails, the null is kept and later calls do not try again.
    static Display* display = [] {
        XSetErrorHandler(&ignoreXError);
        return XOpenDisplay(nullptr);
    }();
    return display;
}

std::string windowArg(unsigned long window) {
    return std::to_string(window);
}

} // namespace

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display && xDisplay() != nullptr;
}

// Returns what the command printed, without the line ends at its end. The exit status is dropped,
// and a command that could not be started gives an empty string.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

DesktopGame::DesktopGame(const std::string& dataDir, const std::vector<std::string>& options, bool machineSound)
    : logPath_(dataDir + "/launcher.log") {
    // The log file lies in this directory, so it must exist before the child opens the log.
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> args = {std::string(QM_BUILD_DIR) + "/quillmere", "--data", dataDir};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        // Opened for appending, so a second start with the same data directory adds to the log
        // instead of erasing it.
        const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // execv wants an array of pointers closed by a null pointer. The pointers lead into args,
        // which stays unchanged from here on.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child gets its own environment: the dummy driver keeps it silent unless real sound
        // is asked for, and a video driver set for the test program is removed. execv returns only
        // on failure; the child then leaves with 127 through _exit, which skips the exit handlers
        // copied from the test program.
        if (machineSound)
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

DesktopGame::~DesktopGame() {
    if (running())
        kill();
}

bool DesktopGame::running() {
    // Once a status is stored the child has been reaped, and its process number must not be waited
    // for again because the system may reuse it.
    if (pid_ <= 0 || status_ >= 0)
        return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // An end by signal is stored the way shells report it, as 128 plus the signal number;
        // signal 11 becomes 139.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

bool DesktopGame::waitForWindow(double timeoutSeconds) {
    // The start script names the window's class; the title is checked by the tests.
    const std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                               " --class '^quillmere$' 2>/dev/null | head -n 1";
    // The wait also ends when the game has exited, so a crash at start does not use up the whole
    // time; the test of window_ after it then gives false if no window was found.
    return waitUntil([&] {
        if (!running())
            return true;
        const std::string found = run(search);
        window_ = found.empty() ? 0 : std::strtoul(found.c_str(), nullptr, 10);
        return window_ != 0;
    }, timeoutSeconds) && window_ != 0;
}

bool DesktopGame::windowSize(int& width, int& height) const {
    XWindowAttributes attributes;
    // On failure width and height keep their old values, which is why callers set them to 0 first.
    if (!window_ || !XGetWindowAttributes(xDisplay(), window_, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::string DesktopGame::title() const {
    return run("xdotool getwindowname " + windowArg(window_));
}

bool DesktopGame::iconSize(int& width, int& height) const {
    Display* display = xDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // The first two numbers of the property are the width and height of the first picture.
    if (XGetWindowProperty(display, window_, icon, 0, 2, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) != Success || !data || items < 2 || format != 32) {
        if (data)
            XFree(data);
        return false;
    }
    // Xlib hands out items of format 32 as an array of long, even where long has 64 bits, so
    // reading them as 32-bit numbers would be wrong.
    const long* numbers = reinterpret_cast<const long*>(data);
    width = static_cast<int>(numbers[0]);
    height = static_cast<int>(numbers[1]);
    XFree(data);
    return true;
}

void DesktopGame::signal(int number) const {
    // kill treats 0 and negative numbers as process groups or as all processes, so only a real
    // child number may get through.
    if (pid_ > 0)
        ::kill(pid_, number);
}

void DesktopGame::designToPixel(float designX, float designY, int& x, int& y) const {
    int w = 0, h = 0;
    windowSize(w, h);
    // Design coordinates count upwards from the bottom in a space 1280 high, while pixels count
    // downwards from the top. In a window 640 high the scale is 0.5, and the design point (100,
    // 200) becomes pixel (50, 540).
    const float scale = h / 1280.0f;
    x = static_cast<int>(designX * scale + 0.5f);
    y = static_cast<int>(h - designY * scale + 0.5f);
}

void DesktopGame::click(int x, int y, int button) const {
    const std::string b = std::to_string(button);
    run("xdotool mousemove --window " + windowArg(window_) + " " + std::to_string(x) + " " + std::to_string(y) +
        " sleep 0.05 mousedown " + b + " sleep 0.05 mouseup " + b);
}

void DesktopGame::drag(int fromX, int fromY, int toX, int toY) const {
    std::ostringstream command;
    command << "xdotool mousemove --window " << window_ << ' ' << fromX << ' ' << fromY << " sleep 0.05 mousedown 1";
    const int steps = 10;
    // Ten intermediate moves make the game see a motion and not a jump. Multiplying before
    // dividing makes the last step land exactly on the target: from 100 to 205 the first stop is
    // 110 and the tenth 205.
    for (int i = 1; i <= steps; ++i)
        command << " sleep 0.03 mousemove --window " << window_ << ' ' << fromX + (toX - fromX) * i / steps << ' '
                << fromY + (toY - fromY) * i / steps;
    command << " sleep 0.05 mouseup 1";
    run(command.str());
}

void DesktopGame::key(const std::string& chord) const {
    // No window manager hands out the keyboard: the test gives it to the game window.
    run("xdotool windowfocus --sync " + windowArg(window_) + " sleep 0.05 key --clearmodifiers " + chord);
}

bool DesktopGame::resize(int width, int height) const {
    // In the screen's corner, so that the whole window stays on the screen at any size.
    run("xdotool windowmove " + windowArg(window_) + " 0 0 windowsize " + windowArg(window_) + " " +
        std::to_string(width) + " " + std::to_string(height));
    // The new size takes effect some time after the request, so it is polled until it matches
    // exactly or five seconds have passed.
    return waitUntil([&] {
        int w = 0, h = 0;
        return windowSize(w, h) && w == width && h == height;
    }, 5.0);
}

void DesktopGame::requestClose() const {
    // What a window manager sends when the player clicks the close button.
    Display* display = xDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. It would stay
    // in Xlib's output buffer without the flush, since no reply is awaited.
    XSendEvent(display, window_, False, NoEventMask, &event);
    XFlush(display);
}

bool DesktopGame::screenshot(const std::string& path) const {
    int w = 0, h = 0;
    if (!windowSize(w, h))
        return false;
    XImage* image = XGetImage(xDisplay(), window_, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pixel value is read as red, green and blue bytes from high to low, which fits
            // the usual 24-bit screens. Alpha is set to opaque because the screen supplies none.
            const unsigned long pixel = XGetPixel(image, x, y);
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = (pixel >> 16) & 0xff;
            p[1] = (pixel >> 8) & 0xff;
            p[2] = pixel & 0xff;
            p[3] = 255;
        }
    XDestroyImage(image);
    engine::Image picture;
    return picture.assign(w, h, std::move(rgba)) && picture.savePng(path);
}

bool DesktopGame::pixelAt(int x, int y, unsigned char rgb[3]) const {
    int w = 0, h = 0;
    // A point outside the window is refused here, because the X server would answer the request
    // with an error.
    if (!windowSize(w, h) || x < 0 || y < 0 || x >= w || y >= h)
        return false;
    XImage* image = XGetImage(xDisplay(), window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    rgb[0] = (pixel >> 16) & 0xff;
    rgb[1] = (pixel >> 8) & 0xff;
    rgb[2] = pixel & 0xff;
    return true;
}

int DesktopGame::waitForExit(double timeoutSeconds) {
    waitUntil([&] { return !running(); }, timeoutSeconds);
    // Gives -1 when the time ran out with the game still running; otherwise the exit code or 128
    // plus the signal.
    return running() ? -1 : status_;
}

void DesktopGame::kill() {
    // running is asked first because it collects a child that has already ended, and that child's
    // own status must not be replaced. After the signal the blocking wait reaps the process, so no
    // zombie remains.
    if (pid_ > 0 && running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = 128 + SIGKILL;
    }
}

std::string DesktopGame::log() const {
    // A log that cannot be opened reads as an empty string. While the game runs, the text is what
    // it has written so far.
    std::ifstream in(logPath_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace desktoptest
