// The golden-picture tests here draw through the system's graphics drivers, whose own leaks
// the sanitizer build must ignore, exactly as for the engine's rendering tests.
#include "engine/render_leak_suppressions.cpp"
