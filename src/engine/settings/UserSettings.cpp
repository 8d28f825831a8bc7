#include "engine/settings/UserSettings.h"

#include "engine/FileService.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace engine {

namespace {

// Parses text into an object; anything else (bad JSON, an array, a number) gives an empty one.
Json::Value parseObject(const std::string& text) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors) && root.isObject())
            return root;
    } catch (...) {
        // jsoncpp reports some malformed input by throwing; it is a damaged file all the same.
    }
    return Json::Value(Json::objectValue);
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
    if (loaded_)
        return;
    loaded_ = true;
    std::string text;
    const std::string path = filePath();
    if (FileService::instance().readFile(path, text))
        *values_ = parseObject(text);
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

void UserSettings::setDouble(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(mutex_);
    store(key, Json::Value(value));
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
    return FileService::instance().writeFileAtomically(filePath(), text);
}

void UserSettings::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    loadIfNeeded();
}

} // namespace engine
