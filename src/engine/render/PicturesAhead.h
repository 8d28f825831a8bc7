#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// Pictures the first frame shows, decoded on a thread of their own while the window opens (the
// video system's start waits tens of milliseconds on the display server), so that the first
// frame only uploads them. The next decoding of such a file (Texture::decodeFile) takes the
// picture decoded ahead, waiting for it while it is still being decoded; every other file is
// decoded as usual. Any thread may take; start and finish belong to the main thread.
class PicturesAhead {
public:
    // Starts reading and decoding picture files (resource names or paths) on a thread; a file
    // that cannot be read, is no picture of a size allowed or is damaged is left to the usual
    // decoding, which reports it. The pictures decoded by an earlier start and not taken yet
    // stay; a file among them is not decoded twice. False when no thread could be started or
    // no new file was found: the pictures are then decoded when drawn.
    static bool start(const std::vector<std::string>& names);

    // Drops the pictures of these files (resource names or paths) decoded ahead that nobody
    // took (a screen that closed before showing them), waiting for the thread first.
    static void drop(const std::vector<std::string>& names);

    // Whether the picture of that file (resource name or path) is being decoded ahead or
    // waits to be taken.
    static bool holds(const std::string& name);

    // The picture of the file at path (the full path, as FileService::fullPath gives it),
    // decoded ahead and now the caller's to free; null when it was not decoded ahead, was taken
    // already, or its data did not decode (the usual decoding then says why).
    static SDL_Surface* take(const std::string& path);

    // Waits for the thread and drops the pictures nobody took.
    static void finish();
};

} // namespace engine
