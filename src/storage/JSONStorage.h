#pragma once

#include <json/value.h>

#include <cstddef>
#include <string>

class STable;
class Stats;

// Keeps the game alive across launches: the running game in "tbl.dc" and the statistics of
// each draw mode in "stats.dc" and "stats.dc_draw3", all in the writable directory. Every file
// is replaced atomically, so a kill or a full disk during a save leaves the previous file.
// A file that cannot be read, or holds what no game can reach, is moved aside (to the same name
// with ".damaged" appended) and the game goes on as if there were none.
class JSONStorage {
public:
    // The largest table file read. A saved move takes about 95 bytes and at most some 200, and
    // the game saves no more than the newest JSONSerializer::kSavedHistory moves, so every
    // table it writes fits several times over; a file of an older game that kept every move
    // loads up to some 60 000 moves. It keeps what parsing a foreign file can cost bounded.
    static constexpr std::size_t kMaxTableFileSize = 6u << 20;

    // The most JSON values a table file may hold: a saved move is at most 14 values, so this
    // holds the longest file kMaxTableFileSize allows of real moves, while a file of the same
    // size packed with tiny values (each costs the parser some 80 bytes) is refused before it
    // is parsed.
    static constexpr std::size_t kMaxTableValues = 1'000'000;

    // The largest statistics file read; the record itself is about 150 bytes.
    static constexpr std::size_t kMaxStatsFileSize = 64u << 10;

    // The path of the table file "tbl.dc".
    static std::string getPersistenceFile();

    // The path of "stats.dc" (draw one) or "stats.dc_draw3" (draw three).
    static std::string getStatsFile(bool drawThree);

    // Writes value in jsoncpp's compact form (one line and a line feed) to path, replacing the
    // file atomically. Returns false, leaving any old file intact, when the write fails.
    [[nodiscard]] static bool json2file(const Json::Value& value, const std::string& path);

    // The content of the file up to its first zero byte; empty when the file cannot be read, is
    // no regular file or is larger than kMaxTableFileSize.
    static std::string file2string(const std::string& path);

    // Parses JSON text (comments allowed) into out. False when the text is not JSON.
    static bool parseDocument(const std::string& text, Json::Value& out);

    // The table held by a saved table file's text, owned by the caller, or null when the text is
    // no saved game or holds more than kMaxTableValues values. The table is in draw-one mode.
    static STable* tableFromText(const std::string& text);

    // Fills stats from a statistics file's text. Returns false, leaving stats unchanged, when the
    // text is no statistics record.
    static bool statsFromText(const std::string& text, Stats& stats);

    // Writes the table to the table file, as json2file of table2json would, replacing it
    // atomically. False when it could not be written.
    [[nodiscard]] static bool saveTable(const STable* table);

    // The saved table, or when there is none readable a freshly dealt table, which is saved at
    // once (a file that was there but could not be used is first set aside). Either way in the
    // given draw mode. The caller owns the table. When saved is given, it tells whether the
    // table is on disk now: true for a table read from its file.
    static STable* loadOrCreateTable(bool drawThree, bool* saved = nullptr);

    // Writes stats to the statistics file of that draw mode. False when it could not be written.
    [[nodiscard]] static bool saveStats(const Stats& stats, bool drawThree);

    // Fills stats from the statistics file of that draw mode. Returns false, leaving stats as it
    // was (callers pass a new, all-zero record), when the file is missing or unusable; an
    // unusable one is set aside. Writes nothing else.
    static bool loadOrCreateStats(bool drawThree, Stats& stats);

    // Removes both statistics files.
    static void delStatsFile();

    // Removes the table file and both statistics files.
    static void clearAllData();
};
