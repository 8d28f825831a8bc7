// Feeds arbitrary bytes to the user settings reader. Whatever it keeps must be an object whose
// written form reads back whole and equal, so a flush after a damaged file never writes one.

#include "engine/settings/SettingsText.h"

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value values;
    engine::SettingsText::parse(text, values);
    if (!values.isObject()) {
        std::fprintf(stderr, "settings reader: kept values are no object\n");
        std::abort();
    }
    const std::string written = engine::SettingsText::write(values);
    Json::Value again;
    if (!engine::SettingsText::parse(written, again) || again != values) {
        std::fprintf(stderr, "settings reader: written values do not read back whole\n");
        std::abort();
    }
    return 0;
}
