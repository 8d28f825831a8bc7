#pragma once

#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace engine {

// Reads the text of a settings file: a JSON object of settings. A damaged text still gives the
// members that parse on their own, so that one bad value, or a file cut short, does not take
// every other setting with it. Linear in the length of the text; never throws.
class SettingsText {
public:
    // Fills values (an object) from text. True when the text is one whole, sound JSON object;
    // false when it is damaged, values then holding the members that could be saved (none for a
    // text that does not even start as an object).
    static bool parse(const std::string& text, Json::Value& values);

    // The text of a settings file holding values: indented JSON and a final line feed. Bytes of
    // strings are written as they are, so that a value that is not valid UTF-8 (a file name from
    // an older file system, say) reads back the same. Empty when values cannot be written.
    static std::string write(const Json::Value& values);

    // Cuts the text of a JSON object into the texts of its members ("key": value), keeping
    // strings and nested brackets whole. A text cut short yields the members before the cut and
    // the partial last one. Empty when the text does not start as an object.
    static std::vector<std::string> splitMembers(const std::string& text);

private:
    SettingsText() = delete;
};

} // namespace engine
