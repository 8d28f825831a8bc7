// The native side of the desktop launcher (the Java class quillmere.Launcher): runs the game in
// a window until the player closes it, and ends it from another thread when the session ends.
// A second launch on the data directory of a running game says so in one line and ends at once.

#include "app/GameApplication.h"
#include "app/WindowPlaceStore.h"
#include "control/GameScene.h"
#include "engine/FileService.h"
#include "engine/backends/PlatformView.h"
#include "engine/director/Director.h"
#include "engine/jni/JavaBridge.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/render/PicturesAhead.h"

#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

// The Java virtual machine has started and loaded what the launcher needs: its code and class
// archive are hardly touched from here on, and need not stay resident beside the game. The
// pages come back from their files, a few at a time, whenever Java runs again; the game's calls
// into Java let them go once more when they return. Looking through the process's mappings
// takes some milliseconds, so a thread of its own does it while the window opens (or this one,
// when no thread can be started). True when a thread took it on: join it.
bool startReleasingRuntimePages(pthread_t& thread) {
    static std::string directory;
    directory = engine::JavaBridge::runtimeDirectory();
    void* (*release)(void*) = [](void*) -> void* {
        engine::ProcessMemory::releaseFilePagesUnder(directory);
        return nullptr;
    };
    if (pthread_create(&thread, nullptr, release, nullptr) == 0)
        return true;
    release(nullptr);
    return false;
}

// The window's icon among the game's resources: a small one, as task lists and switchers show
// it. The display server is handed its every pixel while the window opens (a 512-pixel icon
// took some 11 ms of the start); the desktop file names the large application icon.
constexpr const char* kIconResource = "gameRes/window_icon.png";

// The smallest window in which every text stays readable: the bottom menu's labels (22 design
// units of a 1280-unit height) are some 10 pixels high at 560 rows, and a window narrower than
// 320 pixels would shrink the menu below that. The launcher refuses a smaller --size.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 560;

} // namespace

extern "C" JNIEXPORT jint JNICALL Java_quillmere_Launcher_run(JNIEnv* env, jclass, jstring writableDirectory,
                                                             jstring resourceDirectory, jint width, jint height,
                                                             jboolean landscape) {
    GameApplication::Places places;
    places.writableDirectory = engine::JavaBridge::toUtf8(env, writableDirectory);
    // One game per data directory: a second start leaves the running game's files alone.
    static engine::InstanceLock instance;
    if (instance.take(places.writableDirectory) == engine::InstanceLock::Outcome::HeldByOther) {
        std::fprintf(stderr, "quillmere: the game is already running with the data directory %s\n",
                     places.writableDirectory.c_str());
        return 0;
    }
    engine::ProcessMemory::keepLargeBlocksApart();
    const std::string resources = engine::JavaBridge::toUtf8(env, resourceDirectory);
    if (!resources.empty())
        places.resourceDirectories.push_back(resources);
    // The engine reaches the application as its running one; it lives until the loop has ended.
    GameApplication* application = new (std::nothrow) GameApplication(places);
    if (!application)
        return 1;
    engine::WindowOptions window;
    window.width = width;
    window.height = height;
    window.landscape = landscape == JNI_TRUE;
    window.minimumWidth = kMinimumWidth;
    window.minimumHeight = kMinimumHeight;
    // The window comes back where the player left it, unless the command line shapes it.
    if (width <= 0 && height <= 0 && landscape != JNI_TRUE) {
        window.place = WindowPlaceStore::load();
        window.place.width = std::max(window.place.width, kMinimumWidth);
        window.place.height = std::max(window.place.height, kMinimumHeight);
    }
    window.iconPath = engine::FileService::instance().fullPath(kIconResource);
    engine::PlatformView::setWindowOptions(window);
    // The window's icon and the splash are decoded while the video system starts and the
    // window opens; the first frame then only shows them.
    std::vector<std::string> firstPictures = {kIconResource};
    firstPictures.insert(firstPictures.end(), std::begin(GameScene::kSplashPictures), std::end(GameScene::kSplashPictures));
    engine::PicturesAhead::start(firstPictures);
    pthread_t releasing{};
    const bool releasingAside = startReleasingRuntimePages(releasing);
    const int status = application->run();
    engine::PicturesAhead::finish();
    if (releasingAside)
        pthread_join(releasing, nullptr);
    WindowPlaceStore::save(engine::PlatformView::lastWindowPlace());
    delete application;
    return status;
}

extern "C" JNIEXPORT void JNICALL Java_quillmere_Launcher_stop(JNIEnv*, jclass) {
    engine::Director::instance()->endLoop();
}
