/*
 * Turns the bytes of a whole sound file into 16-bit stereo samples at kRate. The public entry
 * looks at the first bytes and hands them to the WAV or the MP3 path. Each path gets plain PCM in
 * the file's own layout and passes it to one shared conversion step, which fills the caller's
 * vector. The length limit is checked on the MP3 path while it decodes, and for both kinds before
 * converting.
 */
#include "engine/audio/sdl/SoundDecoder.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Lets unique_ptr close and free the handle on every return path of decodeMp3.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// Converts a whole sound of any layout SDL knows to the mixer's, in one pass. False when it
// would exceed kMaxSamples or SDL cannot convert it.
bool convert(SDL_AudioFormat format, int channels, int rate, const std::uint8_t* data, std::size_t bytes,
             std::vector<std::int16_t>& out) {
    SDL_AudioCVT cvt;
    // The bound keeps the later cast of bytes to int exact, with room for sixteenfold growth.
    if (bytes == 0 || bytes > INT_MAX / 16 ||
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, SoundDecoder::kRate) < 0)
        return false;
    // The size is predicted before anything is allocated. One second of 16-bit mono at 22050 Hz is
    // 44100 bytes; twice the channels and twice the rate give a ratio of 4, so 176400 bytes or
    // 88200 samples.
    const std::size_t converted = static_cast<std::size_t>(static_cast<double>(bytes) * cvt.len_ratio);
    if (converted / sizeof(std::int16_t) > SoundDecoder::kMaxSamples)
        return false;
    // SDL converts in place and may need more room midway than the result takes, hence len_mult
    // rather than len_ratio.
    std::vector<std::uint8_t> buffer(bytes * static_cast<std::size_t>(cvt.len_mult));
    std::copy(data, data + bytes, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return false;
    // len_cvt is filled in by SDL_ConvertAudio, so when no conversion was needed the size is len.
    const std::size_t length = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(std::int16_t);
    out.resize(length);
    std::copy(buffer.data(), buffer.data() + length * sizeof(std::int16_t), reinterpret_cast<std::uint8_t*>(out.data()));
    return true;
}

bool decodeWav(const std::string& bytes, std::vector<std::int16_t>& samples) {
    if (bytes.size() > INT_MAX)
        return false;
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* input = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close input itself, on failure too.
    if (SDL_LoadWAV_RW(input, 1, &wavFormat, &data, &length) == nullptr)
        return false;
    const bool ok = convert(wavFormat.format, wavFormat.channels, wavFormat.freq, data, length, samples);
    SDL_FreeWAV(data);
    return ok;
}

bool decodeMp3(const std::string& bytes, std::vector<std::int16_t>& samples) {
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, nullptr));
    if (!handle || mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
        mpg123_format_none(handle.get()) != MPG123_OK ||
        mpg123_format(handle.get(), SoundDecoder::kRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
        return false;
    // Other rates are taken as they come and converted afterwards.
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 48000L})
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK)
        return false;
    // Decoded at the file's own rate and channels, then converted in one pass.
    std::vector<std::uint8_t> decoded;
    long rate = 0;
    int channels = 0;
    unsigned char buffer[16384];
    for (;;) {
        std::size_t done = 0;
        const int rc = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
        if (rc == MPG123_NEW_FORMAT) {
            int encoding = 0;
            long newRate = 0;
            int newChannels = 0;
            if (mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding) != MPG123_OK ||
                (!decoded.empty() && (newRate != rate || newChannels != channels)))
                return false; // a file that changes its format half-way is not one of ours
            rate = newRate;
            channels = newChannels;
        }
        // Stored before rc is judged, because the last read can bring bytes along with its end
        // code. The cap here counts samples before conversion: 8000 Hz mono reaches it only after
        // 22 minutes, so convert checks the final length again.
        if (done > 0) {
            if (decoded.size() + done > SoundDecoder::kMaxSamples * sizeof(std::int16_t))
                return false;
            decoded.insert(decoded.end(), buffer, buffer + done);
        }
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE)
            break; // all the bytes were fed at once: what is left is the end of the file
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            return false;
    }
    // Both stay 0 when the bytes never yielded an MP3 format.
    return rate > 0 && channels > 0 &&
           convert(AUDIO_S16SYS, channels, static_cast<int>(rate), decoded.data(), decoded.size(), samples);
}

} // namespace

bool SoundDecoder::decode(const std::string& bytes, std::vector<std::int16_t>& samples) {
    samples.clear();
    // Bytes 4 to 7 hold the RIFF chunk size, so they are not compared; the length test comes first
    // to keep both reads inside the string.
    const bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                     std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    const bool ok = wav ? decodeWav(bytes, samples) : decodeMp3(bytes, samples);
    if (!ok || samples.empty()) {
        samples.clear();
        samples.shrink_to_fit();
        return false;
    }
    return true;
}

} // namespace engine
