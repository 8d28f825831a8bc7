// Feeds arbitrary bytes to the statistics file loader. A record it accepts must write back to
// text that loads to the same record.

#include "storage/JSONSerializer.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"

#include <json/writer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Stats stats;
    if (!JSONStorage::statsFromText(text, stats))
        return 0;
    Json::Value value;
    JSONSerializer::stats2json(stats, value);
    Json::FastWriter writer;
    Stats again;
    if (!JSONStorage::statsFromText(writer.write(value), again) || again != stats) {
        std::fprintf(stderr, "statistics loader: output does not load to the same record\n");
        std::abort();
    }
    return 0;
}
