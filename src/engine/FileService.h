#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The engine's file service: the writable directory where a game keeps its saved files, the
// resource search path where its read-only data lives, and the few file operations games need.
// Every operation reports failure by its return value and never throws.
class FileService {
public:
    // What became of an attempt to read a file. Damaged is never returned by a read: it is what a
    // caller passes to setAside for a file that was read but makes no sense.
    enum class FileState { Read, Missing, Unreadable, NotRegular, TooLarge, Damaged };

    // The largest file readFile reads unless told otherwise; far above any resource of a game.
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    // The one file service of the process.
    static FileService& instance();

    // The directory for the game's own files, always ending in '/'. By default the value of
    // <APP>_DATA_DIR when set, otherwise the XDG data directory of the application
    // ($XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/), where <APP> and <app> are the
    // application's name (see AppIdentity) in upper and lower case. Created when missing, the
    // first time it is asked for, so a directory that is replaced before then is never made.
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
    // empty, when the file cannot be found or read, is no regular file or is larger than
    // maxBytes.
    bool readFile(const std::string& name, std::string& out, std::size_t maxBytes = kDefaultReadLimit) const;

    // Reads the regular file at path into out, at most maxBytes of it. Anything else in its
    // place (a directory, a pipe, a device) is NotRegular and is never opened for reading, so it
    // cannot block. Out is left empty unless Read is returned.
    FileState readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out) const;

    // Moves a file the game could not use out of the way, to the same name with ".damaged"
    // appended (replacing an older one there, so the newest is kept), and says so in one line on
    // stderr. When it cannot be moved, the path is protected instead: writeFileAtomically then
    // refuses to replace it for the rest of the process, so what the player had is never written
    // over. Returns true when the file was moved.
    bool setAside(const std::string& path, FileState why) const;

    // The suffix setAside gives the files it moves.
    static constexpr const char* kSetAsideSuffix = ".damaged";

    // Removes a file. Returns false when it did not exist or could not be removed.
    bool removeFile(const std::string& path) const;

    // Replaces the file at path with data so that a crash or a full disk at any moment leaves
    // either the old file or the new one, never a damaged file: the data goes to a temporary
    // file in the same directory, which is then renamed over the old one. A new file gets the
    // permissions 0666 less the process's umask, as any program's files do. Returns false (and
    // leaves the old file untouched) when any step fails, or when the path is one setAside
    // could not move.
    bool writeFileAtomically(const std::string& path, const std::string& data) const;

    // Removes the temporary files that an interrupted writeFileAtomically of the file at path
    // left beside it (the process was killed between writing and renaming). Temporary files of
    // other files are left alone: their writers may still be at work. Returns how many were
    // removed.
    int removeLeftoverTemporaryFiles(const std::string& path) const;

    // For tests of what a kill leaves on disk: once `replaces` more files have been replaced,
    // every later replace, removal and setting aside fails and changes nothing, as if the
    // process had been killed right after that rename. A negative count lifts the stop.
    void stopWritingAfter(int replaces);

    // Files writeFileAtomically has replaced in this process so far.
    int replacedFiles() const { return replaced_.load(); }

    // The names of the entries of a directory (without "." and ".."), in no particular order;
    // empty when it cannot be listed.
    static std::vector<std::string> namesIn(const std::string& directory);

    // Creates a directory and any missing parents. True when it exists afterwards.
    static bool makeDirectories(const std::string& directory);

    // Whether a path is absolute.
    static bool isAbsolute(const std::string& path);

private:
    FileService();
    static std::string defaultWritableDirectory();
    static std::string withSeparator(const std::string& directory);

    bool isProtected(const std::string& path) const;
    bool writingStopped() const { return replacesLeft_.load() == 0; }

    std::string writableDirectory_;
    mutable std::atomic<bool> writableDirectoryMade_{false};
    // Replaces still allowed before writing stops; negative: no stop.
    mutable std::atomic<int> replacesLeft_{-1};
    mutable std::atomic<int> replaced_{0};
    std::vector<std::string> resourceDirectories_;
    // Paths setAside could not move; written by any thread that reads a file of the player's.
    mutable std::mutex protectedMutex_;
    mutable std::set<std::string> protected_;
};

} // namespace engine
