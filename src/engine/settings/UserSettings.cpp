#include "engine/settings/UserSettings.h"

#include "engine/FileService.h"
#include "engine/settings/SettingsText.h"

#include <json/json.h>

#include <cmath>

namespace engine {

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
    FileService& files = FileService::instance();
    // A flush that was killed half-way leaves its temporary file behind.
    files.removeLeftoverTemporaryFiles(path);
    std::string text;
    const FileService::FileState state = files.readRegularFile(path, kMaxFileSize, text);
    *values_ = Json::Value(Json::objectValue);
    if (state == FileService::FileState::Read) {
        // The damaged original is kept aside before the next flush writes what could be saved.
        if (!SettingsText::parse(text, *values_))
            files.setAside(path, FileService::FileState::Damaged);
    } else if (state != FileService::FileState::Missing) {
        files.setAside(path, state);
    }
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
    const std::string text = SettingsText::write(*values_);
    return !text.empty() && FileService::instance().writeFileAtomically(loadedPath_, text);
}

void UserSettings::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    loadIfNeeded();
}

} // namespace engine
