#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace i18n {

// One language's string table: key to text, read once from the language's string file
// "i18n/strings-<code>.xml" through the resource search path.
class I18nInfo {
public:
    // Stores the language code and loads its table (loadInfo).
    explicit I18nInfo(const std::string& language);

    // Fills strings from the language's file. Every child element of the root with a non-empty
    // "name" attribute defines that key; its text (white space kept, entities decoded, empty
    // when it has none) is the value, and a later definition replaces an earlier one. A missing
    // or empty file leaves the table empty; a malformed one yields what the parser delivered.
    // A file larger than kMaxFileSize is not read, a text longer than kMaxTextBytes is left out
    // (its key then reads as missing), and an element's attributes after its first
    // kMaxAttributes are ignored.
    void loadInfo();

    // Fills table from the text of a string file, as loadInfo does.
    static void readStrings(const std::string& data, std::map<std::string, std::string>& table);

    // The largest string file read (ours are about 3 KB) and the longest text kept (ours are
    // under 200 bytes): a damaged installation cannot make a text cost more than a screen.
    static constexpr std::size_t kMaxFileSize = 1u << 20;
    static constexpr std::size_t kMaxTextBytes = 4096;
    static constexpr int kMaxAttributes = 32;

    // The file name of a language's string file, for example "i18n/strings-fr.xml".
    static std::string fileNameFor(const std::string& language);

    // The language code this table was loaded for.
    std::string language;

    // Key to text. Lookups enter missing keys with an empty text.
    std::map<std::string, std::string> strings;

private:
    static bool isPlainCode(const std::string& language);

    // Blanks out the attributes of every start tag after its first kMaxAttributes.
    static void dropExcessAttributes(std::string& text);
};

} // namespace i18n
