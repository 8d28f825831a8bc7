/*
 * Turns the JSON text of a layout file into a tree of LayoutEntry values, checking every field on
 * the way. The text is parsed strictly, its header is checked, and then one EntryReader walks down
 * from "root", building each entry before its children. The reader's counters run across the whole
 * tree, so the limits on widgets and text area hold for the file and not for one branch. The first
 * failure ends the walk: a null result travels up through every level, with one message naming the
 * place.
 */
#include "engine/ui/LayoutFileReader.h"

#include "engine/platform/AppIdentity.h"

#include <json/json.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <set>
#include <sstream>

namespace engine {

namespace {

// The root is at depth 0, so depth 64 is still read and 65 refused. This bounds the recursion of
// read.
const int kMaxDepth = 64;

// What a layout may ask for. Far beyond any screen of a phone game, yet small enough that no
// value, however damaged the file, can make a widget cost more than a few megabytes or a frame
// more than a moment.
const int kMaxWidgets = 2000;
const double kMaxLength = 100000.0; // design units, either way
const double kMaxPercent = 1000.0;  // of the parent, either way
const double kMaxScale = 100.0;
const double kMaxAnchor = 10.0;
const double kMaxRotation = 3600.0; // degrees, either way
const double kMaxFontSize = 512.0;
const double kMinWrapWidth = 16.0; // a narrower wrap puts every letter on a line of its own
const double kMaxWrapWidth = 8192.0;
const double kMaxItemMargin = 10000.0;
const std::size_t kMaxTextBytes = 4096;
// The most area all texts of one file may cover, estimated before any is drawn as letters x
// font size squared (a letter cell is at most about that): some nine full 720 x 1280 screens,
// fifty times what the game's largest layout needs. Every text is rendered once to be
// measured and again when drawn, so this bounds the time a layout file can cost.
const double kMaxTextArea = 8'000'000.0;

// The letters of a UTF-8 text (continuation bytes not counted).
std::size_t lettersOf(const std::string& text) {
    std::size_t letters = 0;
    // UTF-8 continuation bytes have the top bits 10. For the two bytes C3 A9, C3 & C0 is C0 and
    // counts, while A9 & C0 is 80 and does not, giving one letter.
    for (unsigned char c : text)
        letters += (c & 0xC0) != 0x80;
    return letters;
}

const std::set<std::string>& knownKinds() {
    static const std::set<std::string> kinds{"layout", "node", "widget", "image", "text", "button", "listview"};
    return kinds;
}

// Reads one file's widgets recursively. An instance serves a single walk, because its counters are
// never reset and it keeps the first error it meets.
class EntryReader {
public:
    explicit EntryReader(std::string& error) : error_(error) {}

    // Builds the entry for v and, through recursion, everything below it; null on failure, with
    // the error already recorded. A subtree is owned by its local pointer until it is complete, so
    // a failure frees whatever was built.
    std::unique_ptr<LayoutEntry> read(const Json::Value& v, const std::string& path, int depth) {
        if (depth > kMaxDepth)
            return fail(path, "nesting is too deep");
        // Counted before the check, so the 2000th widget passes and the 2001st fails.
        if (++widgets_ > kMaxWidgets)
            return fail(path, "more than " + std::to_string(kMaxWidgets) + " widgets");
        if (!v.isObject())
            return fail(path, "a widget must be a JSON object");
        auto e = std::make_unique<LayoutEntry>();
        // The path grows with names and child indexes: a root named "menu" is "/menu", its third
        // child "/menu[2]", and that child, if named "ok", "/menu[2]/ok".
        const std::string here = path + (v.isMember("name") && v["name"].isString() ? "/" + v["name"].asString() : "");
        // An absent kind keeps the default "layout", which is a known kind. If "kind" is not a
        // string, readString has already recorded that, and the second message is dropped by fail.
        if (!readString(v, "kind", e->kind, here) || !knownKinds().count(e->kind))
            return fail(here, "unknown kind \"" + e->kind + "\"");
        // The chain stops at the first field that fails, so the message is about that field. A
        // missing field counts as success and leaves the default from LayoutEntry.
        bool ok =
            readString(v, "name", e->name, here) && readInt(v, "tag", e->tag, here) &&
            readLengths(v, "position", e->x, e->y, e->hasPosition, here) &&
            readLengths(v, "size", e->width, e->height, e->hasSize, here) &&
            readPair(v, "anchor", e->anchorX, e->anchorY, e->hasAnchor, kMaxAnchor, here) && readScale(v, here, *e) &&
            readFloat(v, "rotation", e->rotation, -kMaxRotation, kMaxRotation, here) &&
            readInt(v, "zOrder", e->zOrder, here) && readBool(v, "visible", e->visible, here) &&
            readInt(v, "opacity", e->opacity, here) && readColor(v, "color", e->color, &e->hasColor, here) &&
            readColor(v, "background", e->background, nullptr, here) && readString(v, "picture", e->picture, here) &&
            readString(v, "pressedPicture", e->pressedPicture, here) &&
            readBool(v, "adaptToPicture", e->adaptToPicture, here) && readString(v, "text", e->text, here) &&
            readString(v, "font", e->font, here) && readFloat(v, "fontSize", e->fontSize, 1.0, kMaxFontSize, here) &&
            readColor(v, "textColor", e->textColor, nullptr, here) && readString(v, "textAlign", e->textAlign, here) &&
            readFloat(v, "wrapWidth", e->wrapWidth, 0.0, kMaxWrapWidth, here) &&
            readTriState(v, "touchEnabled", e->touchEnabled, here) && readBool(v, "enabled", e->enabled, here) &&
            readBool(v, "clipping", e->clipping, here) && readBool(v, "scrollBar", e->scrollBar, here) &&
            readFloat(v, "itemMargin", e->itemMargin, 0.0, kMaxItemMargin, here);
        if (!ok)
            return nullptr;
        // readFloat has admitted 0 to 8192; this cuts out the gap between 0 and 16, so that 0 and
        // 16 pass but 10 does not.
        if (e->wrapWidth > 0.0f && e->wrapWidth < kMinWrapWidth)
            return fail(here,
                        "\"wrapWidth\" must be 0 (no wrapping) or at least " + std::to_string(int(kMinWrapWidth)));
        if (e->text.size() > kMaxTextBytes)
            return fail(here, "\"text\" is longer than " + std::to_string(kMaxTextBytes) + " bytes");
        // Adds to the total for the whole file: 100 letters at size 40 add 100 x 40 x 40 =
        // 160,000, so fifty such texts just reach the limit and one more letter exceeds it.
        textArea_ += static_cast<double>(lettersOf(e->text)) * e->fontSize * e->fontSize;
        if (textArea_ > kMaxTextArea)
            return fail(here, "the texts of the file would cover more than " +
                                  std::to_string(static_cast<int>(kMaxTextArea / 1e6)) + " million pixels");
        if (e->textAlign != "left" && e->textAlign != "center" && e->textAlign != "right")
            return fail(here, "textAlign must be left, center or right");
        if (v.isMember("children")) {
            const Json::Value& kids = v["children"];
            if (!kids.isArray())
                return fail(here, "children must be an array");
            for (Json::ArrayIndex i = 0; i < kids.size(); ++i) {
                auto child = read(kids[i], here + "[" + std::to_string(i) + "]", depth + 1);
                // The child has recorded its own error with its longer path, so nothing is added
                // here.
                if (!child)
                    return nullptr;
                // Appending in array order keeps the children in file order.
                e->children.push_back(std::move(child));
            }
        }
        return e;
    }

private:
    // Records a message and returns null, so that callers can fail in one statement. Only the
    // first message is kept, as it is the one nearest the cause; an empty path, that of an unnamed
    // root, is shown as "root".
    std::unique_ptr<LayoutEntry> fail(const std::string& path, const std::string& what) {
        if (error_.empty())
            error_ = (path.empty() ? std::string("root") : path) + ": " + what;
        return nullptr;
    }

    // The counterpart of fail for the field readers, which report success as a bool.
    bool bad(const std::string& path, const std::string& field, const std::string& what) {
        fail(path, "\"" + field + "\" " + what);
        return false;
    }

    // The pattern the field readers share: an absent key is success and leaves out untouched, a
    // value of the wrong type is an error. The type test must come before the conversion, since
    // jsoncpp may convert other types silently or throw.
    bool readString(const Json::Value& v, const char* key, std::string& out, const std::string& path) {
        if (!v.isMember(key))
            return true;
        if (!v[key].isString())
            return bad(path, key, "must be a string");
        out = v[key].asString();
        return true;
    }

    bool readBool(const Json::Value& v, const char* key, bool& out, const std::string& path) {
        if (!v.isMember(key))
            return true;
        if (!v[key].isBool())
            return bad(path, key, "must be true or false");
        out = v[key].asBool();
        return true;
    }

    // Keeps "not said" apart from false: out stays as it was (-1 in a new entry) when the key is
    // absent, and otherwise becomes 0 or 1.
    bool readTriState(const Json::Value& v, const char* key, int& out, const std::string& path) {
        bool value = false;
        if (!v.isMember(key))
            return true;
        if (!readBool(v, key, value, path))
            return false;
        out = value ? 1 : 0;
        return true;
    }

    bool readInt(const Json::Value& v, const char* key, int& out, const std::string& path) {
        if (!v.isMember(key))
            return true;
        // isInt also checks the 32-bit range, so a number too large is refused here and asInt
        // cannot throw.
        if (!v[key].isInt())
            return bad(path, key, "must be a whole number");
        out = v[key].asInt();
        return true;
    }

    // A number within lo ... hi into out. Checked as a double, before it is narrowed: a huge
    // number (or one jsoncpp reads as infinite) never reaches a float.
    static bool numberIn(const Json::Value& v, double lo, double hi, float& out) {
        if (!v.isNumeric())
            return false;
        const double d = v.asDouble();
        if (!std::isfinite(d) || d < lo || d > hi)
            return false;
        out = static_cast<float>(d);
        return true;
    }

    // A stream prints these limits without trailing zeros, "from 1 to 512", where std::to_string
    // would give six decimals.
    static std::string range(double lo, double hi) {
        std::ostringstream text;
        text << "from " << lo << " to " << hi;
        return text.str();
    }

    bool readFloat(const Json::Value& v, const char* key, float& out, double lo, double hi, const std::string& path) {
        if (!v.isMember(key))
            return true;
        if (!numberIn(v[key], lo, hi, out))
            return bad(path, key, "must be a number " + range(lo, hi));
        return true;
    }

    // Reads an array of exactly two numbers, each within limit either way. When the second is bad,
    // a may already have changed; read then discards the whole entry.
    bool readPair(const Json::Value& v, const char* key, float& a, float& b, bool& present, double limit,
                  const std::string& path) {
        if (!v.isMember(key))
            return true;
        const Json::Value& p = v[key];
        if (!p.isArray() || p.size() != 2 || !numberIn(p[0], -limit, limit, a) || !numberIn(p[1], -limit, limit, b))
            return bad(path, key, "must be an array of two numbers " + range(-limit, limit));
        present = true;
        return true;
    }

    bool readScale(const Json::Value& v, const std::string& path, LayoutEntry& e) {
        // One number sets both axes, so 2 gives 2 x 2. Anything else goes to readPair, which takes
        // [2, 0.5], accepts a missing key and reports the rest.
        if (v.isMember("scale") && v["scale"].isNumeric()) {
            if (!numberIn(v["scale"], -kMaxScale, kMaxScale, e.scaleX))
                return bad(path, "scale", "must be a number " + range(-kMaxScale, kMaxScale));
            e.scaleY = e.scaleX;
            return true;
        }
        bool present = false;
        return readPair(v, "scale", e.scaleX, e.scaleY, present, kMaxScale, path);
    }

    // Accepts a plain number as design units or a string ending in % as a fraction. It returns
    // false without a message; readLengths words the error for the pair.
    bool readLength(const Json::Value& v, LayoutLength& out) {
        if (v.isNumeric()) {
            out.fraction = false;
            return numberIn(v, -kMaxLength, kMaxLength, out.value);
        }
        if (!v.isString())
            return false;
        const std::string s = v.asString();
        // At least one character must stand before the sign, so "%" alone is refused, as is "50"
        // in quotes.
        if (s.size() < 2 || s.back() != '%')
            return false;
        char* end = nullptr;
        const std::string number = s.substr(0, s.size() - 1);
        const double percent = std::strtod(number.c_str(), &end);
        // The first test refuses text with no number at its start, the second anything left over,
        // as in "50x%". strtod also understands "inf" and "nan", hence the finite test.
        if (end == number.c_str() || *end != '\0' || !std::isfinite(percent) || std::fabs(percent) > kMaxPercent)
            return false;
        // "50%" becomes 0.5, and the largest accepted, "1000%", becomes 10.
        out = LayoutLength{static_cast<float>(percent / 100.0), true};
        return true;
    }

    bool readLengths(const Json::Value& v, const char* key, LayoutLength& a, LayoutLength& b, bool& present,
                     const std::string& path) {
        if (!v.isMember(key))
            return true;
        const Json::Value& p = v[key];
        if (!p.isArray() || p.size() != 2 || !readLength(p[0], a) || !readLength(p[1], b))
            return bad(path, key,
                       "must be two lengths, each a number (at most 100000 either way) or a percentage such as \"50%\" "
                       "(at most 1000%)");
        present = true;
        return true;
    }

    // Fills the four ints at out. present may be null for colours whose presence nobody needs to
    // know.
    bool readColor(const Json::Value& v, const char* key, int* out, bool* present, const std::string& path) {
        if (!v.isMember(key))
            return true;
        const Json::Value& c = v[key];
        if (!c.isArray() || (c.size() != 3 && c.size() != 4))
            return bad(path, key, "must be three or four numbers from 0 to 255");
        for (Json::ArrayIndex i = 0; i < c.size(); ++i) {
            if (!c[i].isInt() || c[i].asInt() < 0 || c[i].asInt() > 255)
                return bad(path, key, "must be three or four numbers from 0 to 255");
            out[i] = c[i].asInt();
        }
        // Three numbers mean an opaque colour. Setting this explicitly matters for "background",
        // whose default fourth value is 0.
        if (c.size() == 3)
            out[3] = 255;
        if (present)
            *present = true;
        return true;
    }

    // Refers to the caller's string, which must outlive the reader.
    std::string& error_;
    int widgets_ = 0;
    double textArea_ = 0.0;
};

} // namespace

// Returns the root entry, or null with error set. Exceptions from parsing or from building the
// tree end here as an error message.
std::unique_ptr<LayoutEntry> LayoutFileReader::parse(const std::string& text, std::string& error) {
    // Needed for more than tidiness: EntryReader::fail writes only into an empty string, so old
    // text would hide the new message.
    error.clear();
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        // Refuses text after the end of the document, which would otherwise be ignored.
        builder["failIfExtra"] = true;
        // Without this a repeated key would silently replace the earlier value.
        builder["rejectDupKeys"] = true;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value doc;
        std::string parseErrors;
        if (!reader->parse(text.data(), text.data() + text.size(), &doc, &parseErrors)) {
            // jsoncpp spreads a report over several lines, the position first. Only one line is
            // shown: normally the position, but when that is empty or just the very start of the
            // text, the line after it.
            std::istringstream lines(parseErrors);
            std::string first;
            std::getline(lines, first);
            if (first.empty() || first == "* Line 1, Column 1")
                std::getline(lines, first);
            error = "not valid JSON (" + first + ")";
            return nullptr;
        }
        if (!doc.isObject() || !doc.isMember("root")) {
            error = "the file must be an object with a \"root\" widget";
            return nullptr;
        }
        const std::string format = AppIdentity::lowerCaseName() + "-layout";
        // "format" and "version" may both be left out, but when present they must match exactly.
        // The type is tested first so that the conversion is made only on a string.
        if (doc.isMember("format") && (!doc["format"].isString() || doc["format"].asString() != format)) {
            error = "\"format\" must be \"" + format + "\"";
            return nullptr;
        }
        if (doc.isMember("version") && (!doc["version"].isInt() || doc["version"].asInt() != 1)) {
            error = "only version 1 is understood";
            return nullptr;
        }
        // A new reader for each call starts the widget count and text area at zero.
        EntryReader entries(error);
        // The empty path makes errors in an unnamed root read "root: ...", and depth starts at 0.
        return entries.read(doc["root"], "", 0);
    } catch (const std::exception& e) {
        error = std::string("unreadable: ") + e.what();
        return nullptr;
    }
}

} // namespace engine
