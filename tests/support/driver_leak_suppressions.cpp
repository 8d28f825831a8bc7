// Leaks inside the system's graphics drivers (Mesa's EGL, GL and DRI libraries and the client
// libraries under them) are not ours. LeakSanitizer is told to ignore them, so that the
// sanitizer build still catches every leak of the engine itself. The drivers are loaded once
// here, never to be unloaded, because a leak in a library that was unloaded again cannot be
// traced to it.
//
// How it is used: tests/CMakeLists.txt compiles every file of tests/support/ into every test
// program, so any test that draws (headless or in a window) is covered without doing anything.
// A program outside the test programs that draws in the sanitizer build needs this file too.

#include <dlfcn.h>
#include <link.h>

#include <string>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libEGL.so\n"
           "leak:libGL.so\n"
           "leak:libGLX.so\n"
           "leak:libGLdispatch\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libdrm\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n";
}

namespace {

struct KeepGraphicsDriversLoaded {
    KeepGraphicsDriversLoaded() {
        const char* libraries[] = {
            "libEGL.so.1",
            "libGL.so.1",
            "libGLX.so.0",
            "libGLdispatch.so.0",
            "libEGL_mesa.so.0",
            "libGLX_mesa.so.0",
            "libglapi.so.0",
        };
        for (const char* name : libraries)
            dlopen(name, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        // The DRI drivers live in "dri/" beside the GL libraries.
        void* glapi = dlopen("libglapi.so.0", RTLD_LAZY | RTLD_NOLOAD);
        link_map* map = nullptr;
        if (glapi && dlinfo(glapi, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
            std::string dir = map->l_name;
            dir = dir.substr(0, dir.rfind('/') + 1) + "dri/";
            for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"})
                dlopen((dir + driver).c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        }
    }
};

const KeepGraphicsDriversLoaded keepLoaded;

} // namespace
