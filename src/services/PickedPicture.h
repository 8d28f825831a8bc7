#pragma once

#include "engine/image/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Keeps a picture the player picked from the gallery as a table background: decodes the
// encoded bytes, scales a picture larger than any table needs down, and writes it as an RGB PNG
// under a name of its own in the writable directory.
class PickedPicture {
public:
    // The largest shorter and longer side kept; larger pictures are scaled down to fit both,
    // keeping their aspect ratio. Enough for a 1080 x 2400 phone screen.
    static constexpr int maxShortSide = 1080;
    static constexpr int maxLongSide = 2400;

    // What every picked picture's file name ends in, after the millisecond clock.
    static constexpr const char* fileSuffix = "temp_game_bg.png";

    // Decodes data (Image::decodeToFit, so a large JPEG photo is shrunk while decoding) and
    // writes it as PNG (RGB) to newPath(now). Returns the path written, or an
    // empty string, with nothing written and a one-line message on the standard error, when the bytes are not a picture (or one too large to
    // decode, or too large for the memory there is) or the file cannot be written. First removes
    // what an earlier store that was killed half-way left behind.
    static std::string store(const unsigned char* data, std::size_t size);

    // Removes the temporary files that stores killed half-way left in the writable directory;
    // start-up calls it, as it does for the other saved files. Returns how many were removed.
    static int removeLeftoverTemporaries();

    // Removes every picked picture in the writable directory but the one at keep (the one the
    // table shows), with the temporary files of interrupted stores. Called once keep is the
    // recorded choice, so that a replaced picture does not stay on disk for ever. Returns how
    // many files were removed.
    static int removeAllBut(const std::string& keep);

    // The picture scaled down (by area averaging) to fit maxShortSide and maxLongSide; a
    // picture that already fits is returned as it is.
    static engine::Image fitToTable(engine::Image picture);

    // The file for a picture picked at the given wall-clock time: the writable directory, the
    // milliseconds in decimal and fileSuffix. When a file of that name exists (two pictures in
    // one millisecond), the number is raised until the name is free.
    static std::string newPath(int64_t milliseconds);

    // The wall clock in milliseconds since 1970-01-01 UTC.
    static int64_t currentMilliseconds();

private:
    PickedPicture() = delete;

    // Whether a file name is that of a picked picture (the clock's digits and fileSuffix) or,
    // with temporaries, of a temporary file of one.
    static bool isPictureName(const std::string& name, bool temporaries);

    // Says in one line why a picture was not taken; returns the empty path.
    static std::string refused(const char* problem);

    // Removes the picked pictures (or only their temporaries) other than keep.
    static int removePictures(const std::string& keep, bool onlyTemporaries);
};
