/*
 * Exercises the file service singleton on real files in a scratch directory. SetUp() remembers the
 * service's writable and resource directories and TearDown() puts them back, because tests change
 * them on an instance the whole process shares. Files are prepared by write(), which bypasses the
 * service, or by the service itself, and are then read, replaced or removed through it;
 * entriesIn() counts what is left, so forgotten temporary files show up.
 */
#include "engine/FileService.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using engine::FileService;

namespace {

// A fresh temporary directory per test, removed with its files afterwards.
class FileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        dir_ = scratch_.path() + "/";
        savedWritable_ = files().writableDirectory();
        savedResources_ = files().resourceDirectories();
    }
    void TearDown() override {
        files().setWritableDirectory(savedWritable_);
        files().setResourceDirectories(savedResources_);
    }
    static FileService& files() { return FileService::instance(); }
    // Writes by length, so zero bytes survive and an empty text makes an empty file. A failed open
    // ends this helper, not the test that called it.
    void write(const std::string& name, const std::string& text) {
        FILE* f = std::fopen((dir_ + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Counts files and directories alike, without the . and .. entries; a directory that cannot be
    // opened counts as 0.
    int entriesIn(const std::string& d) {
        int n = 0;
        if (DIR* h = ::opendir(d.c_str())) {
            while (dirent* e = ::readdir(h))
                n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
            ::closedir(h);
        }
        return n;
    }
    testsupport::ScratchDirectory scratch_{"files"};
    std::string dir_;
    std::string savedWritable_;
    std::vector<std::string> savedResources_;
};

} // namespace

TEST_F(FileServiceTest, WritableDirectoryEndsInSeparatorAndIsCreated) {
    EXPECT_EQ(files().writableDirectory().back(), '/');
    ASSERT_TRUE(files().setWritableDirectory(dir_ + "a/b/c"));
    EXPECT_EQ(files().writableDirectory(), dir_ + "a/b/c/");
    struct stat st;
    EXPECT_EQ(::stat((dir_ + "a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FileServiceTest, ResourcesAreFoundAlongTheSearchPathInOrder) {
    FileService::makeDirectories(dir_ + "first/i18n");
    FileService::makeDirectories(dir_ + "second/i18n");
    write("second/i18n/strings-en.xml", "second");
    files().setResourceDirectories({dir_ + "first", dir_ + "second"});
    EXPECT_EQ(files().fullPath("i18n/strings-en.xml"), dir_ + "second/i18n/strings-en.xml");
    // The name now exists in both directories and the earlier one wins, although a moment ago it
    // was found in the second: the first answer must not be remembered.
    write("first/i18n/strings-en.xml", "first");
    EXPECT_EQ(files().fullPath("i18n/strings-en.xml"), dir_ + "first/i18n/strings-en.xml");

    std::string text;
    EXPECT_TRUE(files().readFile("i18n/strings-en.xml", text));
    EXPECT_EQ(text, "first");
    EXPECT_TRUE(files().exists("i18n/strings-en.xml"));
    EXPECT_FALSE(files().exists("i18n/strings-xx.xml"));
    EXPECT_EQ(files().fullPath(""), "");
    // A directory is not a file.
    EXPECT_FALSE(files().exists("i18n"));
}

TEST_F(FileServiceTest, ReadAndRemoveReportMissingFiles) {
    // Filled beforehand to show that a failed read empties the output instead of leaving old
    // contents.
    std::string text = "stale";
    EXPECT_FALSE(files().readFile(dir_ + "missing.dc", text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(files().removeFile(dir_ + "missing.dc"));

    // The length is given because a string built from the literal alone would stop at the zero
    // byte, after one character.
    write("there.dc", std::string("a\0b", 3));
    EXPECT_TRUE(files().readFile(dir_ + "there.dc", text));
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_TRUE(files().removeFile(dir_ + "there.dc"));
    EXPECT_FALSE(files().exists(dir_ + "there.dc"));
}

TEST_F(FileServiceTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string path = dir_ + "tbl.dc";
    ASSERT_TRUE(files().writeFileAtomically(path, "old"));
    ASSERT_TRUE(files().writeFileAtomically(path, "new contents"));
    std::string text;
    ASSERT_TRUE(files().readFile(path, text));
    EXPECT_EQ(text, "new contents");
    EXPECT_EQ(entriesIn(dir_), 1);
}

TEST_F(FileServiceTest, SavedFilesTakeTheirPermissionsFromTheUmask) {
    // Each mode is 0666 without the umask's bits: 0666 less 027 gives 0640.
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {027, 0640}};
    for (const auto& c : cases) {
        // The umask belongs to the whole process, so it is put back before the first check that
        // could leave the test. The file name holds the mask in decimal (022 gives settings-18),
        // so each case creates a new file.
        const mode_t before = ::umask(c.umask);
        const std::string path = dir_ + "settings-" + std::to_string(c.umask);
        const bool written = files().writeFileAtomically(path, "x");
        ::umask(before);
        ASSERT_TRUE(written);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << "umask " << std::oct << c.umask;
    }
}

TEST_F(FileServiceTest, AStoppedWriterChangesNothingAfterItsLastReplace) {
    const std::string path = dir_ + "tbl.dc";
    ASSERT_TRUE(files().writeFileAtomically(path, "first"));
    write("gone", "x");
    const int before = files().replacedFiles();
    // Allows one more replacement; after it, writing, removing and setting aside all fail until -1
    // lifts the limit. The counter's difference of 1 is the second text.
    files().stopWritingAfter(1);
    EXPECT_TRUE(files().writeFileAtomically(path, "second"));
    EXPECT_FALSE(files().writeFileAtomically(path, "third")) << "as if killed after the second";
    EXPECT_FALSE(files().removeFile(dir_ + "gone"));
    EXPECT_FALSE(files().setAside(path, FileService::FileState::Damaged));
    files().stopWritingAfter(-1);
    EXPECT_EQ(files().replacedFiles() - before, 1);
    std::string text;
    ASSERT_TRUE(files().readFile(path, text));
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(files().exists(dir_ + "gone"));
    EXPECT_TRUE(files().writeFileAtomically(path, "fourth"));
}

TEST_F(FileServiceTest, FailedAtomicWriteKeepsTheOldFile) {
    const std::string path = dir_ + "stats.dc";
    ASSERT_TRUE(files().writeFileAtomically(path, "kept"));
    // A target that is a directory cannot be replaced by a file.
    FileService::makeDirectories(dir_ + "blocked");
    // Three ways to fail: a directory in the way, a missing parent, and a path that ends in a
    // slash. None may leave a temporary file behind.
    EXPECT_FALSE(files().writeFileAtomically(dir_ + "blocked", "x"));
    EXPECT_FALSE(files().writeFileAtomically(dir_ + "no/such/dir/file", "x"));
    EXPECT_FALSE(files().writeFileAtomically(dir_, "x"));
    std::string text;
    ASSERT_TRUE(files().readFile(path, text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(entriesIn(dir_), 2); // stats.dc and the blocked directory, no leftovers
}

TEST_F(FileServiceTest, LeftoverTemporaryFilesOfOneFileAreRemovedAndNothingElse) {
    write("tbl.dc", "game");
    write("tbl.dc.tmp-a1B2c3", "half a save");
    write("tbl.dc.tmp-zzzzzz", "");
    write("stats.dc.tmp-a1B2c3", "another writer's, still at work");
    write("tbl.dc.tmp-abc", "not ours: too short");
    // A leftover is the file's full name, then .tmp- and six characters. a1B2c3 and zzzzzz match,
    // even with no contents, which makes 2; abc has three characters and stays, as does the
    // leftover of stats.dc.
    EXPECT_EQ(files().removeLeftoverTemporaryFiles(dir_ + "tbl.dc"), 2);
    EXPECT_TRUE(files().exists(dir_ + "tbl.dc"));
    EXPECT_FALSE(files().exists(dir_ + "tbl.dc.tmp-a1B2c3"));
    EXPECT_TRUE(files().exists(dir_ + "stats.dc.tmp-a1B2c3"));
    EXPECT_TRUE(files().exists(dir_ + "tbl.dc.tmp-abc"));
    EXPECT_EQ(files().removeLeftoverTemporaryFiles(dir_ + "missing/tbl.dc"), 0);
}
