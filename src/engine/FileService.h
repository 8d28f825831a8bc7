#pragma once

#include <string>
#include <vector>

namespace engine {

// The engine's file service: the writable directory where a game keeps its saved files, the
// resource search path where its read-only data lives, and the few file operations games need.
// Every operation reports failure by its return value and never throws.
class FileService {
public:
    // The one file service of the process.
    static FileService& instance();

    // The directory for the game's own files, always ending in '/'. By default the value of
    // <APP>_DATA_DIR when set, otherwise the XDG data directory of the application
    // ($XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/), where <APP> and <app> are the
    // application's name (see AppIdentity) in upper and lower case. Created when missing.
    const std::string& writableDirectory() const;

    // Replaces the writable directory (the launcher and tests use this) and creates it when
    // missing. A separator is appended when the path lacks one. Returns false when the
    // directory cannot be created; the setting is changed in any case.
    bool setWritableDirectory(const std::string& directory);

    // Replaces the resource search path. Relative names are looked up in these directories in
    // order. By default the path holds the directories listed in <APP>_RESOURCE_DIR
    // (separated by ':').
    void setResourceDirectories(const std::vector<std::string>& directories);

    // Appends one directory to the end of the resource search path.
    void addResourceDirectory(const std::string& directory);

    // The resource search path, each entry ending in '/'.
    const std::vector<std::string>& resourceDirectories() const;

    // Resolves a name to a full path: an absolute path is returned as it is when the file
    // exists; a relative name is looked up in the resource directories in order. Returns an
    // empty string when nothing is found.
    std::string fullPath(const std::string& name) const;

    // Whether a file exists, either at the absolute path given or as a resource.
    bool exists(const std::string& name) const;

    // Reads a whole file (absolute path or resource name) into out. Returns false, leaving out
    // empty, when the file cannot be found or read.
    bool readFile(const std::string& name, std::string& out) const;

    // Removes a file. Returns false when it did not exist or could not be removed.
    bool removeFile(const std::string& path) const;

    // Replaces the file at path with data so that a crash or a full disk at any moment leaves
    // either the old file or the new one, never a damaged file: the data goes to a temporary
    // file in the same directory, which is then renamed over the old one. Returns false (and
    // leaves the old file untouched) when any step fails.
    bool writeFileAtomically(const std::string& path, const std::string& data) const;

    // Removes the temporary files that an interrupted writeFileAtomically of the file at path
    // left beside it (the process was killed between writing and renaming). Temporary files of
    // other files are left alone: their writers may still be at work. Returns how many were
    // removed.
    int removeLeftoverTemporaryFiles(const std::string& path) const;

    // Creates a directory and any missing parents. True when it exists afterwards.
    static bool makeDirectories(const std::string& directory);

    // Whether a path is absolute.
    static bool isAbsolute(const std::string& path);

private:
    FileService();
    static std::string defaultWritableDirectory();
    static std::string withSeparator(const std::string& directory);

    std::string writableDirectory_;
    std::vector<std::string> resourceDirectories_;
};

} // namespace engine
