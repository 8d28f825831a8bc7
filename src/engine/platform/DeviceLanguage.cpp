#include "engine/platform/DeviceLanguage.h"

#include <cstdlib>

namespace engine {

namespace {

const char* const kFallback = "en";

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char toLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string DeviceLanguage::current() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return fromLocaleName(value);
    }
    return kFallback;
}

std::string DeviceLanguage::fromLocaleName(const std::string& locale) {
    // The language is what comes before the territory, code set or modifier:
    // "fr" in "fr_FR.UTF-8@euro". The code names a strings file, so only two
    // letters are let through; "C", "C.UTF-8", "POSIX" and longer codes read as English.
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string language = locale.substr(0, end);
    if (language.size() != 2 || !isAsciiLetter(language[0]) || !isAsciiLetter(language[1]))
        return kFallback;
    return std::string{toLowerAscii(language[0]), toLowerAscii(language[1])};
}

} // namespace engine
