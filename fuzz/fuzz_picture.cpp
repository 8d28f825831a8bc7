// Feeds arbitrary bytes to the picture header probe. A header it reads must give a size of at
// least 1 x 1, and a picture it calls decodable must be within the pixel limit.

#include "engine/image/PictureHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PictureHeader header;
    const bool known = header.probe(data, size);
    const bool sized = header.width() > 0 && header.height() > 0;
    const bool withinLimit =
        static_cast<int64_t>(header.width()) * header.height() <= engine::PictureHeader::kMaxPixels;
    if (known != sized || (header.decodable() && !withinLimit) ||
        (known == (header.format() == engine::PictureHeader::Format::Unknown))) {
        std::fprintf(stderr, "picture probe: inconsistent header\n");
        std::abort();
    }
    return 0;
}
