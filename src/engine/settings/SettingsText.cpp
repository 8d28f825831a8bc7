#include "engine/settings/SettingsText.h"

#include <json/json.h>

#include <memory>

namespace engine {

namespace {

// Parses text as a JSON object into root; false for bad JSON or anything but an object.
bool parseStrictObject(const char* begin, const char* end, Json::Value& root) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(begin, end, &root, &errors) && root.isObject();
    } catch (...) {
        // jsoncpp reports some malformed input by throwing; it is bad input all the same.
        return false;
    }
}

// The brackets open inside the member being cut. Besides the brackets themselves it keeps, for
// every depth, where the innermost '{' and '[' at or below it are, so that a closing bracket
// finds the one it closes in one step instead of a search down the stack (which made a long
// run of unmatched brackets quadratic).
class OpenBrackets {
public:
    bool empty() const { return kinds_.empty(); }

    void open(char bracket) {
        const int depth = static_cast<int>(kinds_.size());
        curly_.push_back(bracket == '{' ? depth : empty() ? -1 : curly_.back());
        square_.push_back(bracket == '[' ? depth : empty() ? -1 : square_.back());
        kinds_.push_back(bracket);
    }

    // A closing bracket also closes what was left open inside it, so that one badly nested value
    // does not swallow the members after it. One that closes nothing open is ignored.
    void close(char bracket) {
        if (empty())
            return;
        const int match = bracket == '}' ? curly_.back() : square_.back();
        if (match < 0)
            return;
        kinds_.resize(static_cast<size_t>(match));
        curly_.resize(static_cast<size_t>(match));
        square_.resize(static_cast<size_t>(match));
    }

private:
    std::vector<char> kinds_;
    std::vector<int> curly_;
    std::vector<int> square_;
};

} // namespace

std::vector<std::string> SettingsText::splitMembers(const std::string& text) {
    std::vector<std::string> members;
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || text[i] != '{')
        return members;
    size_t start = ++i;
    OpenBrackets open;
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
            open.open(c);
        } else if (open.empty() && (c == ',' || c == '}')) {
            members.push_back(text.substr(start, i - start));
            start = i + 1;
            if (c == '}')
                return members;
        } else if (c == '}' || c == ']') {
            open.close(c);
        }
    }
    members.push_back(text.substr(start < text.size() ? start : text.size()));
    return members;
}

std::string SettingsText::write(const Json::Value& values) {
    try {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "  ";
        // Escaping them as JSON unicode escapes would first decode the bytes as UTF-8, changing
        // any that are not.
        builder["emitUTF8"] = true;
        return Json::writeString(builder, values) + '\n';
    } catch (...) {
        return std::string();
    }
}

bool SettingsText::parse(const std::string& text, Json::Value& values) {
    if (parseStrictObject(text.data(), text.data() + text.size(), values))
        return true;
    values = Json::Value(Json::objectValue);
    try {
        std::string one;
        for (const std::string& member : splitMembers(text)) {
            one.assign(1, '{').append(member).push_back('}');
            Json::Value parsed;
            if (!parseStrictObject(one.data(), one.data() + one.size(), parsed))
                continue;
            for (const std::string& key : parsed.getMemberNames())
                values[key] = parsed[key];
        }
    } catch (...) {
        values = Json::Value(Json::objectValue);
    }
    return false;
}

} // namespace engine
