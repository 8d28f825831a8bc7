#pragma once

// A small picture made at run time for the engine's drawing tests. The runner on one renderer
// driver and the golden pictures are in tests/support/.

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/DriverSceneTest.h"

#include <vector>

namespace rendertest {

// A 16 x 16 blue and white checkerboard with a red top row, cached as "test:checker".
inline engine::Texture* checkerboard() {
    if (engine::Texture* known = engine::TextureCache::instance().find("test:checker"))
        return known;
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &px[(y * 16 + x) * 4];
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = y == 0 ? 255 : dark ? 20 : 240;
            p[1] = y == 0 ? 0 : dark ? 40 : 240;
            p[2] = y == 0 ? 0 : dark ? 160 : 240;
            p[3] = 255;
        }
    return engine::TextureCache::instance().addPixels("test:checker", 16, 16, px.data());
}

} // namespace rendertest
