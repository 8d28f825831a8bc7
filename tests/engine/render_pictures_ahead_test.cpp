#include "engine/FileService.h"
#include "engine/render/PicturesAhead.h"
#include "engine/render/Texture.h"

#include "support/GoldenPicture.h"
#include "support/ScratchDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::FileService;
using engine::PicturesAhead;
using engine::Texture;

namespace {

// A resource directory of its own: "plain.png" (4 x 3, every pixel one grey), "damaged.png"
// (the same picture cut short after its header) and "notes.txt".
class PicturesAheadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        saved_ = FileService::instance().resourceDirectories();
        FileService::instance().addResourceDirectory(scratch_.path());
        ASSERT_TRUE(writeGrey("plain.png", 90));
        std::ifstream in(scratch_.file("plain.png"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(scratch_.file("damaged.png"), std::ios::binary) << bytes.substr(0, 40);
        std::ofstream(scratch_.file("notes.txt")) << "no picture";
    }
    void TearDown() override {
        PicturesAhead::finish();
        FileService::instance().setResourceDirectories(saved_);
    }

    bool writeGrey(const std::string& name, unsigned char grey) const {
        golden::Picture p;
        p.width = 4;
        p.height = 3;
        p.rgba.assign(4 * 3 * 4, grey);
        for (size_t i = 3; i < p.rgba.size(); i += 4)
            p.rgba[i] = 255;
        return golden::savePicture(p, scratch_.file(name));
    }

    // The first pixel's red of a decoded picture (freed here), or -1 for none.
    static int firstRed(SDL_Surface* surface) {
        if (!surface)
            return -1;
        const int red = static_cast<const unsigned char*>(surface->pixels)[0];
        SDL_FreeSurface(surface);
        return red;
    }

    std::string path(const std::string& name) const { return FileService::instance().fullPath(name); }

    testsupport::ScratchDirectory scratch_{"ahead"};
    std::vector<std::string> saved_;
};

} // namespace

// The next decoding of a file decoded ahead takes that picture, once; later ones read the file.
TEST_F(PicturesAheadFiles, TheNextDecodingTakesThePictureDecodedAheadOnce) {
    ASSERT_TRUE(writeGrey("second.png", 10));
    ASSERT_TRUE(PicturesAhead::start({"plain.png", "second.png"}));
    // The thread decodes in the order given: once the second picture is taken, the first one
    // is decoded too. Its file then changes: the picture taken is the one of before.
    EXPECT_EQ(firstRed(PicturesAhead::take(path("second.png"))), 10);
    ASSERT_TRUE(writeGrey("plain.png", 170));
    EXPECT_EQ(firstRed(Texture::decodeFile(path("plain.png"))), 90);
    EXPECT_EQ(firstRed(Texture::decodeFile(path("plain.png"))), 170);
    EXPECT_EQ(PicturesAhead::take(path("plain.png")), nullptr);
}

TEST_F(PicturesAheadFiles, FilesThatAreNoGoodPicturesAreLeftToTheUsualDecoding) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool started;  // a file to decode was found
    };
    const Case cases[] = {
        {"a missing file", {"missing.png"}, false},
        {"no picture at all", {"notes.txt"}, true},
        {"nothing asked", {}, false},
        {"a picture cut short after its header", {"damaged.png"}, true},
        {"a good one beside a missing one", {"missing.png", "plain.png"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PicturesAhead::start(c.names), c.started);
        for (const std::string& name : c.names) {
            const bool good = name == "plain.png";
            SDL_Surface* taken = PicturesAhead::take(path(name));
            EXPECT_EQ(taken != nullptr, good) << name;
            if (taken)
                SDL_FreeSurface(taken);
            // Whatever was decoded ahead, the usual decoding still reads the file (and says
            // why it cannot).
            EXPECT_EQ(firstRed(Texture::decodeFile(path(name))) >= 0, good);
        }
        PicturesAhead::finish();
    }
}

// Pictures nobody took are dropped with the thread: none is taken afterwards.
TEST_F(PicturesAheadFiles, FinishDropsWhatNobodyTook) {
    ASSERT_TRUE(PicturesAhead::start({"plain.png"}));
    PicturesAhead::finish();
    EXPECT_EQ(PicturesAhead::take(path("plain.png")), nullptr);
    PicturesAhead::finish();
}

// A second start keeps what the first decoded and nobody took yet, decodes a file held once
// only, and a screen closing unshown drops its own pictures but not the others'.
TEST_F(PicturesAheadFiles, ALaterStartKeepsTheEarlierPicturesAndDropLetsGoOfNamedOnes) {
    ASSERT_TRUE(writeGrey("second.png", 10));
    ASSERT_TRUE(writeGrey("third.png", 30));
    ASSERT_TRUE(PicturesAhead::start({"plain.png"}));
    EXPECT_TRUE(PicturesAhead::start({"plain.png", "second.png", "third.png"}));
    EXPECT_FALSE(PicturesAhead::start({"second.png"})) << "nothing new to decode";
    for (const char* name : {"plain.png", "second.png", "third.png"})
        EXPECT_TRUE(PicturesAhead::holds(name)) << name;
    PicturesAhead::drop({"second.png", "third.png"});
    EXPECT_FALSE(PicturesAhead::holds("second.png"));
    EXPECT_EQ(PicturesAhead::take(path("third.png")), nullptr);
    EXPECT_EQ(firstRed(PicturesAhead::take(path("plain.png"))), 90);
    EXPECT_FALSE(PicturesAhead::holds("plain.png")) << "taken";
}
