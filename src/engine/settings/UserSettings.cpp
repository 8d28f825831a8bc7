#include "engine/settings/UserSettings.h"

#include "engine/FileService.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Parses text as a JSON object into root; false for bad JSON or anything but an object.
bool parseStrictObject(const std::string& text, Json::Value& root) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors) && root.isObject();
    } catch (...) {
        // jsoncpp reports some malformed input by throwing; it is bad input all the same.
        return false;
    }
}

// Cuts the text of a JSON object into the texts of its members ("key": value), keeping strings
// and nested brackets whole. A text cut short yields the members before the cut and the
// partial last one. Empty when the text does not start as an object.
std::vector<std::string> splitMembers(const std::string& text) {
    std::vector<std::string> members;
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || text[i] != '{')
        return members;
    size_t start = ++i;
    std::vector<char> open; // the brackets open inside the current member
    bool inString = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            open.push_back(c);
        } else if (open.empty() && (c == ',' || c == '}')) {
            members.push_back(text.substr(start, i - start));
            start = i + 1;
            if (c == '}')
                return members;
        } else if (c == '}' || c == ']') {
            // A closing bracket also closes what was left open inside it, so that one badly
            // nested value does not swallow the members after it.
            const auto match = std::find(open.rbegin(), open.rend(), c == '}' ? '{' : '[');
            if (match != open.rend())
                open.erase(std::next(match).base(), open.end());
        }
    }
    members.push_back(text.substr(start));
    return members;
}

// Reads the settings file's text. A file that parses whole is taken whole; otherwise each
// member is parsed on its own and the bad ones are dropped, so that one damaged value (or a
// file cut short) does not take every other setting with it. Anything else gives no values.
Json::Value parseSettings(const std::string& text) {
    Json::Value root;
    if (parseStrictObject(text, root))
        return root;
    Json::Value kept(Json::objectValue);
    try {
        for (const std::string& member : splitMembers(text)) {
            Json::Value one;
            if (!parseStrictObject("{" + member + "}", one))
                continue;
            for (const std::string& key : one.getMemberNames())
                kept[key] = one[key];
        }
    } catch (...) {
        return Json::Value(Json::objectValue);
    }
    return kept;
}

} // namespace

UserSettings& UserSettings::instance() {
    static UserSettings settings;
    return settings;
}

UserSettings::UserSettings() : values_(new Json::Value(Json::objectValue)) {}

UserSettings::~UserSettings() = default;

std::string UserSettings::filePath() {
    return FileService::instance().writableDirectory() + kFileName;
}

void UserSettings::loadIfNeeded() {
    const std::string path = filePath();
    // The values belong to the file they came from: after the writable directory changes they
    // are read again from there, so a flush can never write one directory's values into another.
    if (loaded_ && path == loadedPath_)
        return;
    loaded_ = true;
    loadedPath_ = path;
    std::string text;
    if (FileService::instance().readFile(path, text))
        *values_ = parseSettings(text);
    else
        *values_ = Json::Value(Json::objectValue);
}

const Json::Value* UserSettings::find(const std::string& key) {
    loadIfNeeded();
    return values_->find(key.data(), key.data() + key.size());
}

void UserSettings::store(const std::string& key, const Json::Value& value) {
    loadIfNeeded();
    (*values_)[key] = value;
}

bool UserSettings::getBool(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Json::Value* v = find(key);
    return v && v->isBool() ? v->asBool() : defaultValue;
}

int32_t UserSettings::getInt(const std::string& key, int32_t defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Json::Value* v = find(key);
    // isInt is true only for whole numbers within the 32-bit range, so asInt cannot throw.
    return v && v->isInt() ? static_cast<int32_t>(v->asInt()) : defaultValue;
}

double UserSettings::getDouble(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Json::Value* v = find(key);
    return v && v->isNumeric() && !v->isBool() ? v->asDouble() : defaultValue;
}

std::string UserSettings::getString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Json::Value* v = find(key);
    return v && v->isString() ? v->asString() : defaultValue;
}

void UserSettings::setBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    store(key, Json::Value(value));
}

void UserSettings::setInt(const std::string& key, int32_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    store(key, Json::Value(static_cast<Json::Int>(value)));
}

bool UserSettings::setDouble(const std::string& key, double value) {
    // JSON has no infinity or NaN: written out, such a value would damage the file.
    if (!std::isfinite(value))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    store(key, Json::Value(value));
    return true;
}

void UserSettings::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    store(key, Json::Value(value));
}

bool UserSettings::has(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return find(key) != nullptr;
}

void UserSettings::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadIfNeeded();
    values_->removeMember(key);
}

bool UserSettings::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadIfNeeded();
    std::string text;
    try {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "  ";
        text = Json::writeString(builder, *values_);
    } catch (...) {
        return false;
    }
    text += '\n';
    return FileService::instance().writeFileAtomically(loadedPath_, text);
}

void UserSettings::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    loadIfNeeded();
}

} // namespace engine
