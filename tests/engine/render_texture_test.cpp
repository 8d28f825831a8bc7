/*
 * Checks how picture files and raw pixels become shared textures, and when their decoded pixels
 * are held or let go. A texture comes out of the cache, textureFor uploads it for one SDL
 * renderer, and holdsPixels then tells what is left in memory. The cache and the resource
 * directory list are process-wide, so the fixture restores the list and empties the cache after
 * each test, and the tests without the fixture remove their own keys. Drawing goes through
 * software renderers onto small surfaces, so no window is needed.
 */
#include "engine/FileService.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "support/GoldenPicture.h"
#include "support/ScratchDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

using engine::FileService;
using engine::Texture;
using engine::TextureCache;

namespace {

// A resource directory of its own holding one 3 x 2 picture, "pic.png".
class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        dir_ = scratch_.path();
        // Copied before the scratch directory joins the list, so that TearDown puts back exactly
        // what was there.
        saved_ = FileService::instance().resourceDirectories();
        FileService::instance().addResourceDirectory(dir_);
        golden::Picture p;
        p.width = 3;
        p.height = 2;
        // Every byte of the 3 * 2 pixels is 200, 24 bytes in all; the tests compare sizes and
        // pointers, not colours.
        p.rgba.assign(3 * 2 * 4, 200);
        ASSERT_TRUE(golden::savePicture(p, dir_ + "/pic.png"));
    }
    void TearDown() override {
        FileService::instance().setResourceDirectories(saved_);
        TextureCache::instance().clear();
    }
    testsupport::ScratchDirectory scratch_{"textures"};
    std::string dir_;
    std::vector<std::string> saved_;
};

} // namespace

TEST_F(TextureFiles, OnePictureOneTextureWhateverTheNameUsed) {
    Texture* byName = TextureCache::instance().load("pic.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->width(), 3);
    EXPECT_EQ(byName->height(), 2);
    // The very same pointer is wanted, not an equal texture: the short name and the full path must
    // meet in one cache entry.
    EXPECT_EQ(TextureCache::instance().load(dir_ + "/pic.png"), byName);
    // The key is the resolved path even though the first load gave the short name.
    EXPECT_EQ(byName->key(), dir_ + "/pic.png");
}

TEST_F(TextureFiles, MissingOrDamagedPicturesGiveNull) {
    EXPECT_EQ(TextureCache::instance().load("nope.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().load(""), nullptr);
    // This file exists but has no picture header, so the load itself fails; a picture damaged
    // further in fails later, at the upload.
    ASSERT_EQ(std::system(("printf 'not a picture' > '" + dir_ + "/bad.png'").c_str()), 0);
    EXPECT_EQ(TextureCache::instance().load("bad.png"), nullptr);
}

TEST_F(TextureFiles, APictureDamagedAfterItsHeaderDrawsNothingAndSaysSoOnce) {
    std::string png;
    {
        std::ifstream in(dir_ + "/pic.png", std::ios::binary);
        png.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Makes sure that there are bytes after the first 33 for the loop to damage.
    ASSERT_GT(png.size(), 40u);
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Those stay
    // whole so that the size can be read and the load succeeds; the exclusive or with a non-zero
    // value changes each byte after them.
    for (std::size_t i = 33; i < png.size(); ++i)
        png[i] = static_cast<char>(png[i] ^ 0x5a);
    // The unnamed stream is closed at the end of the statement, so the whole file is on disk
    // before the load.
    std::ofstream(dir_ + "/damaged.png", std::ios::binary) << png;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    Texture* damaged = TextureCache::instance().load("damaged.png");
    ASSERT_NE(damaged, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(damaged->textureFor(renderer), nullptr);
    // The second try must remember the failure: null again, and no second message, so the captured
    // text holds one line break for both calls.
    EXPECT_EQ(damaged->textureFor(renderer), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    TextureCache::instance().remove(damaged->key());
    // The software renderer draws into the surface without owning it, so the renderer goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(TextureFiles, RemovedPicturesAreDecodedAgain) {
    Texture* first = TextureCache::instance().load("pic.png");
    ASSERT_NE(first, nullptr);
    const size_t before = TextureCache::instance().size();
    TextureCache::instance().remove(first->key());
    EXPECT_EQ(TextureCache::instance().size(), before - 1);
    // Compared with null and not with the first pointer, because a new texture may be given the
    // address of the old one.
    EXPECT_NE(TextureCache::instance().load("pic.png"), nullptr);
}

TEST(TextureMade, PicturesMadeAtRunTimeAreFoundByKey) {
    // Red, green, blue and white, all opaque, at four bytes a pixel.
    const unsigned char px[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture* t = TextureCache::instance().addPixels("made:tiny", 2, 2, px);
    ASSERT_NE(t, nullptr);
    // The key is found in the cache although no file has that name.
    EXPECT_EQ(TextureCache::instance().load("made:tiny"), t);
    // A width of zero, or no pixels at all, is refused with null.
    EXPECT_EQ(TextureCache::instance().addPixels("made:none", 0, 2, px), nullptr);
    EXPECT_EQ(TextureCache::instance().addPixels("made:none", 2, 2, nullptr), nullptr);
    TextureCache::instance().remove("made:tiny");
}

// A picture file's pixels go once its GPU copy exists, and come back from the file for a
// renderer that has none; pictures made in memory keep theirs, having no file to return to.
TEST_F(TextureFiles, FilePicturesLetGoOfTheirPixelsAfterTheUpload) {
    // Two software renderers drawing into surfaces of their own.
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* first = SDL_CreateSoftwareRenderer(a);
    SDL_Renderer* second = SDL_CreateSoftwareRenderer(b);
    ASSERT_TRUE(first && second);

    Texture* file = TextureCache::instance().load("pic.png");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->holdsPixels()) << "decoded when first drawn, not when loaded";
    EXPECT_EQ(file->width(), 3) << "its size is known from its header";
    ASSERT_NE(file->textureFor(first), nullptr);
    // False here for another reason than before the draw: the pixels were decoded for the upload
    // and then dropped.
    EXPECT_FALSE(file->holdsPixels());
    EXPECT_EQ(file->width(), 3);
    EXPECT_NE(file->textureFor(second), nullptr) << "read again for the second renderer";
    // Without its GPU copy the texture has neither pixels nor copy, so the next draw has to go
    // back to the file.
    file->releaseGpuCopy();
    EXPECT_NE(file->textureFor(first), nullptr);

    const unsigned char px[4] = {1, 2, 3, 255};
    Texture* made = TextureCache::instance().addPixels("test:one", 1, 1, px);
    ASSERT_NE(made->textureFor(first), nullptr);
    EXPECT_TRUE(made->holdsPixels());

    // One made in memory that can make its pixels again lets them go like a file's; pixels
    // made again of another size (or none) draw nothing rather than something misplaced.
    const struct {
        const char* name;
        int width;
        bool makes;
        bool drawnAgain;
    } makers[] = {{"made again alike", 1, true, true}, {"made again larger", 2, true, false},
                  {"not made again", 1, false, false}};
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.name);
        // The key is the same on each pass, so each pass needs addPixels to take the new pixels
        // although an earlier entry has that key.
        Texture* remade = TextureCache::instance().addPixels("test:remade", 1, 1, px);
        ASSERT_NE(remade, nullptr);
        int calls = 0;
        remade->dropPixelsAfterUpload([&](int& w, int& h, std::vector<unsigned char>& rgba) {
            ++calls;
            w = maker.width;
            h = 1;
            // Sized from the width just set, so the larger case hands back a full 2 x 1 picture of
            // 8 bytes and is turned down for its size, not for a short buffer.
            rgba.assign(static_cast<size_t>(w) * 4, 9);
            return maker.makes;
        });
        EXPECT_TRUE(remade->holdsPixels()) << "kept until the upload";
        ASSERT_NE(remade->textureFor(first), nullptr);
        EXPECT_FALSE(remade->holdsPixels());
        // The second renderer has no copy and the pixels are gone, so this is the draw that calls
        // the maker; the first upload used the pixels still held.
        EXPECT_EQ(remade->textureFor(second) != nullptr, maker.drawnAgain);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(remade->holdsPixels());
    }

    // Emptied while both renderers still exist, since destroying an SDL renderer frees the
    // textures made for it.
    TextureCache::instance().clear();
    SDL_DestroyRenderer(first);
    SDL_DestroyRenderer(second);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

TEST(TextureMade, PixelsHandedOverOutliveTheUploadThatLetsGoOfThem) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    std::vector<unsigned char> px(3 * 2 * 4);
    // Alpha is 255 and the other bytes are 10 * i, at most 220 for i = 22, so they differ from one
    // another and fit a byte.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : 10 * i);
    Texture* made = TextureCache::instance().addPixels("test:handed", 3, 2, px.data());
    ASSERT_NE(made, nullptr);
    // This maker always fails, so the pixels that come back at the end can't be its work.
    made->dropPixelsAfterUpload([](int&, int&, std::vector<unsigned char>&) { return false; });
    // Taken before the upload, while the texture still has pixels to hand over.
    Texture::PixelMaker handed = made->handOverPixels();
    ASSERT_TRUE(handed);
    ASSERT_NE(made->textureFor(renderer), nullptr);
    EXPECT_FALSE(made->holdsPixels()) << "the texture let go of them at the upload";
    // The picture goes too: the pixels stay with the one they were handed to.
    TextureCache::instance().remove("test:handed");
    int w = 0, h = 0;
    std::vector<unsigned char> out;
    ASSERT_TRUE(handed(w, h, out));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(out, px);
    handed = Texture::PixelMaker();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
