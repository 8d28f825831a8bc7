#include "storage/JSONStorage.h"

#include "engine/FileService.h"
#include "model/DealCode.h"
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

using FileState = engine::FileService::FileState;

std::string inWritableDirectory(const std::string& name) {
    return engine::FileService::instance().writableDirectory() + name;
}

// Reads a saved file of at most maxBytes up to its first zero byte into text. A file that is
// there but cannot be used is set aside, so that the fresh file written in its place never
// destroys it; isUsable then decides whether the text read is what the file should hold, and
// when it is not the file is set aside as damaged. True when text holds a usable file.
template <typename Check>
bool readSavedFile(const std::string& path, std::size_t maxBytes, std::string& text, Check isUsable) {
    engine::FileService& files = engine::FileService::instance();
    const FileState state = files.readRegularFile(path, maxBytes, text);
    if (state == FileState::Missing)
        return false;
    if (state != FileState::Read) {
        files.setAside(path, state);
        return false;
    }
    text.resize(std::strlen(text.c_str()));
    if (isUsable(text))
        return true;
    files.setAside(path, FileState::Damaged);
    return false;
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
    std::string text;
    engine::FileService::instance().readRegularFile(path, kMaxTableFileSize, text);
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
    // Every value but the first of a container follows a comma, and every container opens with
    // a bracket: their count bounds the values (commas inside strings only raise it).
    std::size_t values = 1;
    for (char c : text)
        values += c == ',' || c == '[' || c == '{';
    if (values > kMaxTableValues)
        return nullptr;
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

STable* JSONStorage::loadOrCreateTable(bool drawThree, bool* saved) {
    // A save that was killed half-way leaves its temporary file behind; the game starts here.
    for (const std::string& path : {getPersistenceFile(), getStatsFile(false), getStatsFile(true)})
        engine::FileService::instance().removeLeftoverTemporaryFiles(path);
    STable* table = nullptr;
    std::string text;
    readSavedFile(getPersistenceFile(), kMaxTableFileSize, text, [&table](const std::string& saved) {
        table = tableFromText(saved);
        return table != nullptr;
    });
    bool onDisk = table != nullptr;
    if (!table) {
        table = new STable();
        table->setDealCode(DealCode::of(*table));
        table->setPlayNumber(1);
        onDisk = saveTable(table);
    }
    if (saved)
        *saved = onDisk;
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
    std::string text;
    return readSavedFile(getStatsFile(drawThree), kMaxStatsFileSize, text,
                         [&stats](const std::string& saved) { return statsFromText(saved, stats); });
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
