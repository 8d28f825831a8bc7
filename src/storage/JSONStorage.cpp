#include "storage/JSONStorage.h"

#include "engine/FileService.h"
#include "model/STable.h"
#include "storage/JSONSerializer.h"
#include "storage/Stats.h"
#include "storage/TableTextWriter.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kTableFile = "tbl.dc";
constexpr const char* kStatsFile = "stats.dc";
constexpr const char* kDrawThreeSuffix = "_draw3";

// Far beyond any saved game (a 300-move game takes about 40 KB); larger files are not read,
// so a damaged or foreign file cannot exhaust memory.
constexpr long kMaxFileSize = 64L * 1024 * 1024;

std::string inWritableDirectory(const std::string& name) {
    return engine::FileService::instance().writableDirectory() + name;
}

} // namespace

std::string JSONStorage::getPersistenceFile() {
    return inWritableDirectory(kTableFile);
}

std::string JSONStorage::getStatsFile(bool drawThree) {
    return inWritableDirectory(drawThree ? std::string(kStatsFile) + kDrawThreeSuffix : std::string(kStatsFile));
}

bool JSONStorage::json2file(const Json::Value& value, const std::string& path) {
    std::string text;
    try {
        Json::FastWriter writer;
        text = writer.write(value);
    } catch (...) {
        return false;
    }
    return engine::FileService::instance().writeFileAtomically(path, text);
}

std::string JSONStorage::file2string(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string text;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size > 0 && size <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
        text.resize(static_cast<size_t>(size));
        text.resize(std::fread(&text[0], 1, text.size(), file));
    }
    std::fclose(file);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool JSONStorage::parseDocument(const std::string& text, Json::Value& out) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (...) {
        return false;
    }
}

STable* JSONStorage::tableFromText(const std::string& text) {
    try {
        Json::Value document;
        if (!parseDocument(text, document))
            return nullptr;
        return JSONSerializer::json2table(document);
    } catch (...) {
        return nullptr;
    }
}

bool JSONStorage::statsFromText(const std::string& text, Stats& stats) {
    try {
        Json::Value document;
        return parseDocument(text, document) && JSONSerializer::json2stats(document, stats);
    } catch (...) {
        return false;
    }
}

bool JSONStorage::saveTable(const STable* table) {
    try {
        // The same bytes as json2file of table2json, written without the value tree.
        return engine::FileService::instance().writeFileAtomically(getPersistenceFile(),
                                                                   TableTextWriter::tableText(*table));
    } catch (...) {
        return false;
    }
}

STable* JSONStorage::loadOrCreateTable(bool drawThree) {
    // A save that was killed half-way leaves its temporary file behind; the game starts here.
    for (const std::string& path : {getPersistenceFile(), getStatsFile(false), getStatsFile(true)})
        engine::FileService::instance().removeLeftoverTemporaryFiles(path);
    STable* table = tableFromText(file2string(getPersistenceFile()));
    if (!table) {
        table = new STable();
        saveTable(table);
    }
    table->setDrawThree(drawThree);
    return table;
}

bool JSONStorage::saveStats(const Stats& stats, bool drawThree) {
    try {
        Json::Value value(Json::objectValue);
        JSONSerializer::stats2json(stats, value);
        return json2file(value, getStatsFile(drawThree));
    } catch (...) {
        return false;
    }
}

bool JSONStorage::loadOrCreateStats(bool drawThree, Stats& stats) {
    return statsFromText(file2string(getStatsFile(drawThree)), stats);
}

void JSONStorage::delStatsFile() {
    const engine::FileService& files = engine::FileService::instance();
    files.removeFile(getStatsFile(false));
    files.removeFile(getStatsFile(true));
}

void JSONStorage::clearAllData() {
    engine::FileService::instance().removeFile(getPersistenceFile());
    delStatsFile();
}
