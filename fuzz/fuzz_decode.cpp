// Feeds arbitrary bytes to the picture decoder the game uses for picture files and picked
// photos (PNG, JPEG, GIF, BMP, WebP), whole and shrunk to fit the table. A picture that decodes
// has exactly the size its header named, and no input may take more memory than the fuzzer's
// limit (scripts/fuzz.sh holds every run to 256 MB of allocations).

#include "engine/image/Image.h"
#include "engine/image/PictureHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// AddressSanitizer keeps freed memory aside to catch late uses; at its default of 256 MB that
// quarantine alone would reach the memory limit after a few large pictures, so keep it small.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:malloc_context_size=10";
}

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "picture decoder: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PictureHeader header;
    const bool known = header.probe(data, size);
    engine::Image image;
    if (image.decode(data, size)) {
        check(known && header.decodable(), "decoded a picture its header refuses");
        check(image.width() == header.width() && image.height() == header.height(),
              "decoded another size than the header named");
    } else {
        check(!image.problem().empty() && image.empty(), "refused without a reason or kept pixels");
    }
    engine::Image fitted;
    if (fitted.decodeToFit(data, size, 720, 1280)) {
        check(known && fitted.width() <= header.width() && fitted.height() <= header.height(),
              "shrunk decode larger than the header named");
        check(static_cast<int64_t>(fitted.width()) * fitted.height() <= engine::PictureHeader::kMaxPixels,
              "shrunk decode beyond the pixel limit");
    }
    return 0;
}
