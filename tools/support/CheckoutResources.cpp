// Every tool runs straight from the build folder: when the environment names no resource
// folder (QUILLMERE_RESOURCE_DIR), the tool reads the checkout's resources. Set before main,
// once the game library has named the engine.

#include "engine/FileService.h"

namespace {

const bool kResourcesFound = [] {
    engine::FileService& files = engine::FileService::instance();
    if (files.resourceDirectories().empty())
        files.addResourceDirectory(QM_RESOURCE_DIR);
    return true;
}();

} // namespace
