#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Widget;
struct LayoutEntry;

// Builds a widget tree from a layout file (JSON, described in LAYOUT_FORMAT.md beside this
// file). A missing or damaged file yields null and one line on stderr naming the file and the
// fault; a picture that cannot be loaded leaves its widget without a picture and is reported
// the same way, so every named node still exists.
class LayoutLoader {
public:
    // The largest layout file read; ours are under 16 KB.
    static constexpr std::size_t kMaxFileSize = 1u << 20;

    // Loads a layout file (resource name or absolute path; a regular file of at most
    // kMaxFileSize bytes). The root is owned by the
    // autorelease pool until the caller adds it to a tree. Run LayoutPass::apply after sizing
    // the root to resolve fractional sizes and positions.
    static Widget* load(const std::string& file);

    // Builds the widget tree of one entry of a layout file alone, the first named name (depth
    // first), as load builds it within the whole file: what a first frame shows can be placed
    // before the rest of a large layout is built. Null, with one line on stderr, when the file
    // cannot be loaded or has no such entry.
    static Widget* loadEntry(const std::string& file, const std::string& name);

    // Builds a widget tree from layout text; source names the text in diagnostics.
    static Widget* loadFromText(const std::string& text, const std::string& source);

    // Builds the widget of one entry and its children.
    static Widget* build(const LayoutEntry& entry, const std::string& source);
};

} // namespace engine
