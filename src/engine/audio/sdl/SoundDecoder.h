#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decodes a whole sound file into the samples the mixer plays: 16-bit, two interleaved
// channels at kRate. MP3 (the game's sounds) through libmpg123, WAV through SDL itself; nothing
// else, so no decoder of a format the game does not use is ever loaded.
class SoundDecoder {
public:
    // The rate every sound is converted to, and the mixer's device rate.
    static constexpr int kRate = 44100;

    // The most samples a decoded sound may hold (two minutes of stereo): a file claiming more
    // is refused rather than decoded.
    static constexpr std::size_t kMaxSamples = 2u * kRate * 120;

    // Decodes bytes (a WAV by its "RIFF....WAVE" start, otherwise MP3) into samples. False,
    // leaving samples empty, when the bytes are no sound of either kind or decode to nothing.
    static bool decode(const std::string& bytes, std::vector<std::int16_t>& samples);

private:
    SoundDecoder() = delete;
};

} // namespace engine
