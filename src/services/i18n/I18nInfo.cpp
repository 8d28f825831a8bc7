#include "services/i18n/I18nInfo.h"

#include "engine/FileService.h"

#include <tinyxml2.h>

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

void I18nInfo::readStrings(const std::string& data, std::map<std::string, std::string>& table) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(data.data(), data.size());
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
