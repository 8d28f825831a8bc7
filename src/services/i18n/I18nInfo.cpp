#include "services/i18n/I18nInfo.h"

#include "engine/FileService.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

namespace i18n {

I18nInfo::I18nInfo(const std::string& language) : language(language) {
    loadInfo();
}

std::string I18nInfo::fileNameFor(const std::string& language) {
    return "i18n/strings-" + language + ".xml";
}

void I18nInfo::loadInfo() {
    // The code comes from the device; anything that is not a plain code could point the file
    // name outside the string folder, so such a language simply has no table.
    if (!isPlainCode(language))
        return;
    std::string data;
    if (!engine::FileService::instance().readFile(fileNameFor(language), data, kMaxFileSize) || data.empty())
        return;
    readStrings(data, strings);
}

void I18nInfo::dropExcessAttributes(std::string& text) {
    // One pass over the text: inside a start tag, every '=' outside quotes begins an attribute.
    // Comments, declarations and processing instructions are passed over whole.
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at + 4);
            if (at == std::string::npos)
                return;
            continue;
        }
        ++at;
        if (at < text.size() && (text[at] == '!' || text[at] == '?' || text[at] == '/'))
            continue;
        int attributes = 0;
        char quote = 0;
        std::size_t keptUpTo = std::string::npos; // after the last attribute kept
        for (; at < text.size() && (quote != 0 || text[at] != '>'); ++at) {
            const char c = text[at];
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                    if (attributes == kMaxAttributes)
                        keptUpTo = at + 1;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            }
        }
        if (attributes > kMaxAttributes && keptUpTo != std::string::npos) {
            // Blanked out up to the tag's end, keeping the '/' of an empty element.
            const std::size_t end = at < text.size() && text[at - 1] == '/' ? at - 1 : at;
            std::fill(text.begin() + keptUpTo, text.begin() + end, ' ');
        }
    }
}

void I18nInfo::readStrings(const std::string& data, std::map<std::string, std::string>& table) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The parser looks for every new attribute among the element's earlier ones, which takes
    // time growing with the square of their number: attributes beyond what any string needs
    // are dropped before it reads the text.
    std::string text = data;
    dropExcessAttributes(text);
    document.Parse(text.data(), text.size());
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr)
        return;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* key = element->Attribute("name");
        if (key == nullptr || *key == '\0')
            continue;
        const char* text = element->GetText();
        if (text != nullptr && std::strlen(text) > kMaxTextBytes)
            continue;
        table[key] = text != nullptr ? text : "";
    }
}

bool I18nInfo::isPlainCode(const std::string& language) {
    if (language.empty() || language.size() > 16)
        return false;
    for (char c : language) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-' && c != '_')
            return false;
    }
    return true;
}

} // namespace i18n
