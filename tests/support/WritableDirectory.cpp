/*
 * Switches the file service's directory and reloads the user settings after each switch.
 */
#include "support/WritableDirectory.h"

#include "engine/FileService.h"
#include "engine/settings/UserSettings.h"

namespace testsupport {

WritableDirectory::WritableDirectory(const std::string& label) : scratch_(label) {
    engine::FileService& files = engine::FileService::instance();
    previous_ = files.writableDirectory();
    ok_ = scratch_.ok() && files.setWritableDirectory(scratch_.path());
    engine::UserSettings::instance().reload();
}

WritableDirectory::~WritableDirectory() {
    // The body runs before scratch_ is destroyed, so the service is pointed elsewhere before the
    // directory is deleted.
    engine::FileService::instance().setWritableDirectory(previous_);
    engine::UserSettings::instance().reload();
}

} // namespace testsupport
