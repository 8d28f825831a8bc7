#pragma once

#include "support/ScratchDirectory.h"

#include <string>

namespace testsupport {

// Points the engine's writable directory at a fresh scratch directory for the life of the
// object, so that user settings and saved files start absent as on a fresh install; the
// previous directory (and the settings read from it) come back afterwards.
class WritableDirectory {
public:
    explicit WritableDirectory(const std::string& label = "data");
    ~WritableDirectory();
    WritableDirectory(const WritableDirectory&) = delete;
    WritableDirectory& operator=(const WritableDirectory&) = delete;

    // Whether the fresh directory was made and is now the writable one.
    bool ok() const { return ok_; }

    // The writable directory, ending with a separator as the file service hands it out.
    std::string path() const { return scratch_.path() + "/"; }

    // The path of name inside the directory.
    std::string file(const std::string& name) const { return scratch_.file(name); }

private:
    ScratchDirectory scratch_;
    std::string previous_;
    bool ok_ = false;
};

} // namespace testsupport
