/*
 * Finds texts by key in per-language tables that are built on first request and then kept. Each
 * lookup asks the language source again and switches tables when the code has changed, so a new
 * language needs no notification; an empty text sends the lookup on to English.
 */
#include "services/i18n/I18nManager.h"

#include "engine/platform/DeviceLanguage.h"

#include <utility>

namespace i18n {

namespace {
const char* const kFallbackLanguage = "en";
} // namespace

I18nManager* I18nManager::getInstance() {
    static I18nManager* instance = [] {
        auto* manager = new I18nManager();
        manager->setLanguageSource(&engine::DeviceLanguage::current);
        return manager;
    }();
    return instance;
}

I18nManager::I18nManager() = default;

const std::string& I18nManager::getString(const std::string& key) {
    const std::string language = deviceLanguage();
    if (current == nullptr || current->language != language)
        current = tableFor(language);
    // A missing key is entered with an empty text, so there is always an element to refer to; map
    // references survive later insertions.
    const std::string& text = current->strings[key];
    if (!text.empty())
        return text;
    return getString(key, kFallbackLanguage);
}

const std::string& I18nManager::getString(const std::string& key, const std::string& language) {
    return tableFor(language)->strings[key];
}

void I18nManager::setLanguage(const std::string& code) {
    languageSource = [code] { return code; };
}

void I18nManager::setLanguageSource(LanguageSource source) {
    languageSource = std::move(source);
}

I18nInfo* I18nManager::tableFor(const std::string& language) {
    // A new slot starts null and is filled once; a language without strings keeps its empty table,
    // so its file is not tried again.
    std::unique_ptr<I18nInfo>& info = infos[language];
    if (!info)
        info = std::make_unique<I18nInfo>(language);
    return info.get();
}

std::string I18nManager::deviceLanguage() const {
    if (!languageSource)
        return kFallbackLanguage;
    std::string code = languageSource();
    return code.empty() ? kFallbackLanguage : code;
}

} // namespace i18n
