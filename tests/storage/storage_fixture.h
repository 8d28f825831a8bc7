#pragma once

// A fresh writable directory per test, and access to the golden files in tests/data/storage.

#include "support/WritableDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace testplay {

// Reads a whole file; empty when it cannot be read.
inline std::string readWhole(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Writes text to path, replacing it.
inline void writeWhole(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The text of a golden file.
inline std::string golden(const std::string& name) {
    const std::string text = readWhole(std::string(QM_TEST_DATA) + "/storage/" + name);
    EXPECT_FALSE(text.empty()) << "missing golden file " << name;
    return text;
}

// Runs each test with the writable directory pointing at a new temporary directory.
class StorageDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writable_.ok()); }
    // The names of the files in the directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::WritableDirectory writable_{"storage"};
    const std::string dir = writable_.path();
};

} // namespace testplay
