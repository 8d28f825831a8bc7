#pragma once

#include "services/i18n/I18nInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace i18n {

// The game's text lookup: every text shown is fetched by key in the device's language, with
// English as the fall-back. Tables are loaded on first use and kept for the life of the process.
// Main thread only.
class I18nManager {
public:
    // Where the device's language code comes from: asked afresh on every getString(key).
    using LanguageSource = std::function<std::string()>;

    // The process-wide manager, created on first call and never destroyed; its language is the
    // device's, asked of the platform at every lookup.
    static I18nManager* getInstance();

    // An empty manager whose device language is English until told otherwise. The game uses
    // getInstance(); separate managers serve tests.
    I18nManager();

    // The text for key in the device's language; when that is missing or empty, the English
    // text; when that is missing too, an empty string. The reference stays valid for the life
    // of the manager.
    const std::string& getString(const std::string& key);

    // The text for key in the given language's table (loaded if needed), empty when absent.
    // Does not change which table is current.
    const std::string& getString(const std::string& key, const std::string& language);

    // Makes the device language a fixed code (for example "fr").
    void setLanguage(const std::string& code);

    // Makes the device language whatever source returns at each lookup; the application hands
    // in the platform's language query here. An empty source means English.
    void setLanguageSource(LanguageSource source);

private:
    I18nInfo* tableFor(const std::string& language);
    std::string deviceLanguage() const;

    I18nInfo* current = nullptr;
    std::map<std::string, std::unique_ptr<I18nInfo>> infos;
    LanguageSource languageSource;
};

} // namespace i18n
