/*
 * Makes the directory with mkdtemp in the constructor; path_ stays empty on failure, which tells
 * the destructor to remove nothing.
 */
#include "support/ScratchDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testsupport {

ScratchDirectory::ScratchDirectory(const std::string& label) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : temp) / ("qm-" + label + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in pattern, so it is copied only afterwards.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testsupport
