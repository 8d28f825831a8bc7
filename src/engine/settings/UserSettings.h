#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Json {
class Value;
}

namespace engine {

// The game's persistent key-value settings: typed values under string keys, kept in memory and
// written on flush() to "UserSettings.json" in the writable directory, replacing the file
// atomically. The file is read on first use, and read again on the first use after the writable
// directory has changed (values not flushed by then stay with the old directory and are lost).
// A missing file reads as empty; a damaged one keeps the members that still parse, dropping the
// rest. A file that is damaged, unreadable, no regular file or larger than kMaxFileSize is set
// aside (FileService::setAside) before anything can be written in its place. A value of another type than asked for reads as absent, so the getter returns its
// default. Never throws. The store takes a lock, so the start-up worker may read it while the
// main thread runs.
class UserSettings {
public:
    // The name of the settings file in the writable directory.
    static constexpr const char* kFileName = "UserSettings.json";

    // The largest settings file read. The game keeps a few dozen short values (well under 4 KB);
    // the cap keeps reading a foreign file cheap.
    static constexpr std::size_t kMaxFileSize = 256u << 10;

    // The one store of the process.
    static UserSettings& instance();

    // The value under key, or defaultValue when it is absent or of another type.
    bool getBool(const std::string& key, bool defaultValue = false);
    int32_t getInt(const std::string& key, int32_t defaultValue = 0);
    double getDouble(const std::string& key, double defaultValue = 0.0);
    std::string getString(const std::string& key, const std::string& defaultValue = std::string());

    // Stores value under key (in memory until flush), replacing a value of any type.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);

    // The same for a number; an infinite or NaN value, which the file cannot hold, is refused:
    // false, and the key keeps what it had.
    bool setDouble(const std::string& key, double value);

    // Whether a value of any type is stored under key.
    bool has(const std::string& key);

    // Removes the value under key.
    void remove(const std::string& key);

    // Writes every value to the settings file they were read from; false when it could not be
    // written (the file then keeps its previous content).
    bool flush();

    // Drops the values in memory and reads the file again from the current writable directory
    // (unflushed changes are lost).
    void reload();

    // The full path of the settings file.
    std::string filePath();

private:
    UserSettings();
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    void loadIfNeeded();
    const Json::Value* find(const std::string& key);
    void store(const std::string& key, const Json::Value& value);

    std::mutex mutex_;
    std::unique_ptr<Json::Value> values_;
    bool loaded_ = false;
    std::string loadedPath_;
};

} // namespace engine
