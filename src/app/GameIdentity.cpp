// The game names the engine after itself as soon as the library is loaded, before the
// launcher, a tool or a test program first uses the engine: the window title, the data
// directory, the format tag of the layout files and the environment variables the engine reads
// (QUILLMERE_RESOURCE_DIR, ...) are then the game's.

#include "engine/platform/AppIdentity.h"

namespace {

const bool kNamed = engine::AppIdentity::setName("Quillmere");

} // namespace
