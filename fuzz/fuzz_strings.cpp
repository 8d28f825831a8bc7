// Feeds arbitrary bytes to the string file reader. Every text it keeps must have a key and fit
// within the length it promises.

#include "services/i18n/I18nInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> table;
    i18n::I18nInfo::readStrings(text, table);
    for (const auto& entry : table) {
        if (entry.first.empty() || entry.second.size() > i18n::I18nInfo::kMaxTextBytes) {
            std::fprintf(stderr, "string reader: kept an entry it should have left out\n");
            std::abort();
        }
    }
    return 0;
}
