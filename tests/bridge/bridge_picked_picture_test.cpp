/*
 * Checks how a picked background picture is shrunk to table size, named, stored and cleaned up.
 * The scaling tests work purely in memory on generated pictures. The file tests point the
 * process-wide file service at a scratch directory, so whatever gets written can be examined there
 * and the previous directory is put back afterwards. Storing yields the path of the written file
 * or an empty string on refusal, and that path is then what tells the cleanup which picture to
 * keep.
 */
#include "services/PickedPicture.h"

#include "BridgeSupport.h"
#include "support/ScratchDirectory.h"
#include "engine/FileService.h"
#include "engine/image/Image.h"
#include "support/HostilePictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A picture whose columns alternate between two colours, or of one colour when both are equal.
engine::Image stripes(int width, int height, std::uint32_t even, std::uint32_t odd) {
    // Widening before the multiplication keeps the byte count from being computed in int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Colours are packed as 0xRRGGBBAA, so red is the top byte and alpha the lowest.
            const std::uint32_t c = x % 2 == 0 ? even : odd;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c >> 24;
            p[1] = (c >> 16) & 0xff;
            p[2] = (c >> 8) & 0xff;
            p[3] = c & 0xff;
        }
    engine::Image picture;
    picture.assign(width, height, std::move(rgba));
    return picture;
}

// The expected sizes follow one factor, the smallest of 1, 1080 / short side and 2400 / long side.
// For 4000 x 3000 that is 1080 / 3000 = 0.36, giving 1440 x 1080; for 5000 x 1000 the long side
// decides with 0.48, giving 2400 x 480. A picture that already fits is never enlarged.
TEST(PickedPicture, LargePicturesAreScaledDownToTableSizeKeepingTheirShape) {
    struct Case { int width, height, fittedWidth, fittedHeight; };
    const Case cases[] = {
        {4000, 3000, 1440, 1080},  // a 12-megapixel photo, landscape
        {3000, 4000, 1080, 1440},  // and portrait
        {1080, 2400, 1080, 2400},  // a phone screen fits as it is
        {1000, 500, 1000, 500},
        {5000, 1000, 2400, 480},   // a panorama is bounded by its long side
        {1, 5000, 1, 2400},
        {2160, 2160, 1080, 1080},
    };
    for (const Case& c : cases) {
        const engine::Image fitted = PickedPicture::fitToTable(stripes(c.width, c.height, 0x336699ff, 0x336699ff));
        EXPECT_EQ(fitted.width(), c.fittedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(fitted.height(), c.fittedHeight) << c.width << " x " << c.height;
        // With a single colour, averaging must not change a channel, and the far corner shows that
        // the last row and column are filled too.
        EXPECT_EQ(fitted.pixelAt(0, 0), 0x336699ffu);
        EXPECT_EQ(fitted.pixelAt(fitted.width() - 1, fitted.height() - 1), 0x336699ffu);
    }
}

TEST(PickedPicture, ScalingAveragesThePixelsItMerges) {
    // Columns of black and white halved in width average to an even grey, not a sample of one.
    const engine::Image fitted = PickedPicture::fitToTable(stripes(4800, 20, 0x000000ff, 0xffffffff));
    ASSERT_EQ(fitted.width(), 2400);
    ASSERT_EQ(fitted.height(), 10);
    // Each target pixel merges one black and one white column: (0 + 255) / 2 = 127.5, which rounds
    // up to 128, or 0x80. Alpha is 255 throughout and stays so.
    for (int x : {0, 1, 1200, 2399})
        EXPECT_EQ(fitted.pixelAt(x, 5), 0x808080ffu) << x;

    // A sharp edge on a boundary of the merged blocks stays sharp.
    std::vector<std::uint8_t> rgba(4000u * 3000u * 4u);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // i / 4 is the pixel's index and the remainder by 4000 its column, so the left half is red
        // and the right half blue.
        const bool left = (i / 4) % 4000 < 2000;
        rgba[i] = left ? 200 : 0;
        rgba[i + 2] = left ? 0 : 200;
        rgba[i + 3] = 255;
    }
    engine::Image photo;
    ASSERT_TRUE(photo.assign(4000, 3000, std::move(rgba)));
    const engine::Image scaled = PickedPicture::fitToTable(std::move(photo));
    // The edge at column 2000 lands on 2000 * 1440 / 4000 = 720 exactly. Column 719 therefore
    // draws only on red (200 is 0xc8) and column 720 only on blue, although each target column
    // spans about 2.78 source columns.
    EXPECT_EQ(scaled.pixelAt(719, 500), 0xc80000ffu);
    EXPECT_EQ(scaled.pixelAt(720, 500), 0x0000c8ffu);
}

class PickedPictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir = engine::FileService::instance().writableDirectory();
        ASSERT_TRUE(engine::FileService::instance().setWritableDirectory(scratch.path()));
        // Read back from the service rather than taken from scratch, because the tests append file
        // names to it directly and compare whole paths.
        dir = engine::FileService::instance().writableDirectory();
    }

    // Runs before the members are destroyed, so the service has left the scratch directory by the
    // time that goes away.
    void TearDown() override { engine::FileService::instance().setWritableDirectory(previousDir); }

    testsupport::ScratchDirectory scratch{"bridge"};
    std::string dir;
    std::string previousDir;
};

TEST_F(PickedPictureFiles, NamesAreTheMillisecondClockRaisedUntilFree) {
    EXPECT_EQ(PickedPicture::newPath(1700000000123), dir + "1700000000123temp_game_bg.png");
    std::ofstream(dir + "1700000000123temp_game_bg.png") << "taken";
    std::ofstream(dir + "1700000000124temp_game_bg.png") << "taken";
    EXPECT_EQ(PickedPicture::newPath(1700000000123), dir + "1700000000125temp_game_bg.png");
    // Still 125: asking for a path does not reserve it, only an existing file makes a name taken.
    EXPECT_EQ(PickedPicture::newPath(1700000000124), dir + "1700000000125temp_game_bg.png");

    const int64_t before = PickedPicture::currentMilliseconds();
    EXPECT_GT(before, 1700000000000);  // after November 2023
}

TEST_F(PickedPictureFiles, BytesThatAreNoPictureWriteNothing) {
    // Begins with a genuine GIF signature, so looking at the first bytes alone would not be enough
    // to reject it.
    const std::string text = "GIF89a but not really";
    EXPECT_EQ(PickedPicture::store(reinterpret_cast<const unsigned char*>(text.data()), text.size()), "");
    EXPECT_EQ(PickedPicture::store(nullptr, 0), "");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST_F(PickedPictureFiles, ReplacedPicturesAndLeftoverTemporariesAreRemoved) {
    const std::vector<std::string> pictures = {"1700000000001temp_game_bg.png", "1700000000002temp_game_bg.png"};
    const std::vector<std::string> temporaries = {"1700000000003temp_game_bg.png.tmp-a1B2c3"};
    // Files of the player's or of other parts of the game that only look alike.
    const std::vector<std::string> others = {"temp_game_bg.png", "x1700000000004temp_game_bg.png",
                                             "1700000000005temp_game_bg.png.bak", "UserSettings.json"};
    for (const auto& names : {pictures, temporaries, others})
        for (const std::string& name : names)
            std::ofstream(dir + name) << "x";

    // A store first clears what a store that was killed half-way left behind.
    const engine::Image one = stripes(4, 4, 0x102030ffu, 0x102030ffu);
    std::string png;
    // Needs a properly encoded picture, since bytes that cannot be decoded would make the store
    // return an empty path.
    ASSERT_TRUE(one.encodePng(png));
    const std::string stored = PickedPicture::store(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    ASSERT_FALSE(stored.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + temporaries[0]));
    EXPECT_TRUE(std::filesystem::exists(dir + pictures[0]));

    // Once the new picture is the recorded choice, the pictures it replaced go.
    EXPECT_EQ(PickedPicture::removeAllBut(stored), 2);
    EXPECT_TRUE(std::filesystem::exists(stored));
    for (const std::string& name : pictures)
        EXPECT_FALSE(std::filesystem::exists(dir + name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(dir + name)) << name;
}

TEST_F(PickedPictureFiles, PicturesClaimingHugeSizesWriteNothing) {
    // At four bytes a pixel these sizes would need about 17 GB and 1.6 GB.
    for (const std::string& bytes : {hostile::gif(65535, 65535, 1, 1), hostile::jpegHeader(20000, 20000)}) {
        EXPECT_EQ(PickedPicture::store(hostile::bytesOf(bytes), bytes.size()), "");
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
    }
}

} // namespace
