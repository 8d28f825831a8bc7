#include "engine/FileService.h"
#include "support/ShippedResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Every sound file the game plays or preloads, by the name it uses.
std::vector<std::string> gameSounds() {
    std::vector<std::string> names = {"sounds/click.mp3", "sounds/click_quick.mp3",
                                      "sounds/shuffle.mp3", "sounds/collection_win.mp3",
                                      "sounds/error.mp3"};
    for (int n = 1; n <= 10; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "sounds/score%d.mp3", n);
        names.push_back(name);
    }
    return names;
}

// What a walk over the MPEG audio frames of a file found.
struct Mp3Frames {
    int frames = 0;
    int sampleRate = 0;
    bool wellFormed = false;
};

// Walks the MPEG-1 Layer III frames after an optional ID3v2 tag, up to the end of the data or
// a trailing ID3v1 tag. wellFormed is false when anything else is met.
Mp3Frames walkFrames(const std::string& data) {
    static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                      112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    Mp3Frames result;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
    size_t pos = 0;
    if (data.size() >= 10 && data.compare(0, 3, "ID3") == 0) {
        pos = 10 + ((byte(6) & 0x7f) << 21 | (byte(7) & 0x7f) << 14 | (byte(8) & 0x7f) << 7 |
                    (byte(9) & 0x7f));
    }
    while (pos + 4 <= data.size()) {
        if (data.compare(pos, 3, "TAG") == 0 && data.size() - pos == 128)
            break;
        // Sync, MPEG-1, Layer III.
        if (byte(pos) != 0xff || (byte(pos + 1) & 0xfe) != 0xfa)
            return result;
        int bitrate = kBitrates[byte(pos + 2) >> 4];
        int rate = kRates[(byte(pos + 2) >> 2) & 3];
        if (bitrate == 0 || rate == 0)
            return result;
        if (result.sampleRate != 0 && rate != result.sampleRate)
            return result;
        result.sampleRate = rate;
        pos += 144 * bitrate * 1000 / rate + ((byte(pos + 2) >> 1) & 1);
        ++result.frames;
    }
    result.wellFormed = pos == data.size() || data.size() - pos == 128;
    return result;
}

class SoundFilesTest : public testsupport::ShippedResourcesTest {};

} // namespace

TEST_F(SoundFilesTest, EverySoundTheGameNamesIsAShortMp3) {
    for (const std::string& name : gameSounds()) {
        SCOPED_TRACE(name);
        std::string data;
        ASSERT_TRUE(engine::FileService::instance().readFile(name, data));
        Mp3Frames frames = walkFrames(data);
        EXPECT_TRUE(frames.wellFormed);
        EXPECT_EQ(frames.sampleRate, 44100);
        double seconds = frames.frames * 1152.0 / 44100.0;
        EXPECT_GT(seconds, 0.0);
        EXPECT_LT(seconds, 2.0) << "an effect should be short";
    }
}

TEST_F(SoundFilesTest, EverySoundIsItsOwnRecording) {
    // The score sounds climb one step each; a copied file would break the run.
    std::map<std::string, std::string> seen;
    for (const std::string& name : gameSounds()) {
        std::string data;
        ASSERT_TRUE(engine::FileService::instance().readFile(name, data)) << name;
        auto [it, inserted] = seen.emplace(data, name);
        EXPECT_TRUE(inserted) << name << " has the same contents as " << it->second;
    }
}

TEST(Mp3FrameWalkTest, RejectsWhatIsNotMpegAudio) {
    EXPECT_EQ(walkFrames("").frames, 0);
    EXPECT_FALSE(walkFrames("RIFF....WAVEfmt ").wellFormed);
    std::string frame(417, '\0');  // 128 kbit/s at 44.1 kHz without padding
    frame[0] = '\xff';
    frame[1] = '\xfb';
    frame[2] = '\x90';
    Mp3Frames two = walkFrames(frame + frame);
    EXPECT_TRUE(two.wellFormed);
    EXPECT_EQ(two.frames, 2);
    EXPECT_FALSE(walkFrames(frame + "junk").wellFormed);
}
