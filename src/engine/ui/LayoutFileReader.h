#pragma once

#include "engine/ui/LayoutEntry.h"

#include <memory>
#include <string>

namespace engine {

// Reads the JSON text of a layout file (the format is described in LAYOUT_FORMAT.md beside
// this file) into a tree of entries, checking every field's type. Never throws.
class LayoutFileReader {
public:
    // Parses layout text. Returns the root entry, or null with a one-line reason in error
    // when the text is not valid JSON or breaks the format.
    static std::unique_ptr<LayoutEntry> parse(const std::string& text, std::string& error);
};

} // namespace engine
