#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Scales a copy of a picture on a thread of its own, for the software renderer: a backdrop
// scaled to the window costs the frame that makes it some 20 ms at 1920 x 1080, too much for
// one frame even under a cover. The thread makes the picture's pixels again (from the pixels
// held, its maker or its file) and draws with a software renderer of its own and the very
// calls the frame's renderer makes for its scaled copies (Renderer::scaledCopy), so the copy
// it hands back is pixel for pixel the one the frame would have made, at next to no cost to
// the frame. One copy at a time; main thread only (the thread is its own).
class CopyScaler {
public:
    CopyScaler();
    // Waits for a copy still being scaled and drops it.
    ~CopyScaler();
    CopyScaler(const CopyScaler&) = delete;
    CopyScaler& operator=(const CopyScaler&) = delete;

    // What a copy is made of: what makes the picture's pixels (32-bit RGBA, as uploaded),
    // its size, its texture's format (the layout of RGBA bytes, ABGR8888) and scale mode, the
    // part of it scaled, and the upload it stands for (Texture::uploadSerial), which names it.
    struct Job {
        uint64_t upload = 0;
        Texture::ScaledPart part;
        uint32_t format = 0;
        int scaleMode = 0;
        int width = 0;
        int height = 0;
        Texture::PixelMaker source;
        // Or, used instead when set, what decodes the picture's file into a surface of that
        // layout and size (the thread frees it): its pixels are uploaded as decoded, sparing a
        // copy of them in memory new to the process, which costs as much as the upload.
        std::function<SDL_Surface*()> decode;
        // Whether the thread also finds out if every pixel of the picture is opaque (a picture
        // never uploaded whole has not been looked through for it).
        bool findsOpacity = false;
    };

    // Starts scaling on the thread; false (nothing started) while another copy is scaled or
    // taken by no one yet, or when no thread can be started.
    bool start(Job job);

    // Whether the copy of that upload and part is being scaled or ready to be taken.
    bool holds(uint64_t upload, const Texture::ScaledPart& part) const;

    // Whether it holds a copy, being scaled or ready (start then refuses another).
    bool busy() const { return work_ != nullptr; }

    // Whether the copy held is ready (its thread is done).
    bool ready() const;

    // Hands over the pixels of the copy of that upload and part (part.partWidth x
    // part.partHeight in the job's format, rows of partWidth * 4 bytes), waiting for the thread
    // while it still scales: true then, and the scaler is free for the next; false when it
    // holds another, or when scaling failed (then it lets go of that one). With opaque given,
    // a job that finds the opacity tells it there.
    bool take(uint64_t upload, const Texture::ScaledPart& part, std::vector<uint32_t>& pixels, bool* opaque = nullptr);

    // Lets go of the copy held, waiting for its thread if it still runs.
    void drop();

    // The number of copies handed over by take so far, of every scaler (for tests and
    // benchmarks).
    static uint64_t takenCount();

    // Draws part of picture, scaled, over the whole of the renderer's target, cleared to
    // transparent first, with the picture's own pixels unblended: the calls a frame and a thread
    // both make for a scaled copy, so that their pixels are the same.
    static void drawScaledPart(SDL_Renderer* sdl, SDL_Texture* picture, const Texture::ScaledPart& part);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace engine
