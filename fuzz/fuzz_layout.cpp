// Feeds arbitrary bytes to the layout file reader. It must accept or refuse with a message,
// and whatever it accepts must hold only values within the ranges it promises.

#include "engine/ui/LayoutEntry.h"
#include "engine/ui/LayoutFileReader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "layout reader: accepted %s\n", what);
        std::abort();
    }
}

void checkEntry(const engine::LayoutEntry& e, int& widgets) {
    ++widgets;
    check(std::isfinite(e.fontSize) && e.fontSize >= 1.0f && e.fontSize <= 512.0f, "a font size out of range");
    check(e.wrapWidth == 0.0f || (e.wrapWidth >= 16.0f && e.wrapWidth <= 8192.0f), "a wrap width out of range");
    for (float v : {e.x.value, e.y.value, e.width.value, e.height.value, e.scaleX, e.scaleY, e.anchorX, e.anchorY,
                    e.rotation, e.itemMargin})
        check(std::isfinite(v) && std::fabs(v) <= 100000.0f, "a number out of range");
    check(e.text.size() <= 4096, "a text too long");
    for (const auto& child : e.children)
        checkEntry(*child, widgets);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto root = engine::LayoutFileReader::parse(text, error);
    if (!root) {
        check(!error.empty(), "nothing, without saying why");
        return 0;
    }
    int widgets = 0;
    checkEntry(*root, widgets);
    check(widgets <= 2000, "too many widgets");
    return 0;
}
