// Every test program runs the engine under the game's name, as the game does: the environment
// variables it reads (QUILLMERE_RESOURCE_DIR, ...), its data directory and the format tag of
// its layout files are the game's. Set before main, ahead of the engine's first use.

#include "engine/platform/AppIdentity.h"

namespace {

const bool kNamed = engine::AppIdentity::setName("Quillmere");

} // namespace
