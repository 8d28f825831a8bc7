#pragma once

#include <string>

namespace testsupport {

// A new, empty directory under the system's temporary directory for the life of the object,
// removed with everything in it afterwards.
class ScratchDirectory {
public:
    // The directory is named qm-<label>-XXXXXX, so that one left behind shows whose it was.
    explicit ScratchDirectory(const std::string& label = "test");
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Whether the directory could be made.
    bool ok() const { return !path_.empty(); }

    // The directory, without a closing separator; empty when it could not be made.
    const std::string& path() const { return path_; }

    // The path of name inside the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace testsupport
