#pragma once

#include <string>

namespace engine {

// The language the device is set to, as a two-letter lower-case code ("en", "fr", ...).
// On the desktop it comes from the locale environment; anything unusable reads as English.
class DeviceLanguage {
public:
    // The device's language code now, from the first of LC_ALL, LC_MESSAGES and LANG
    // that is set and not empty; "en" when none is, or when the locale is "C" or "POSIX".
    static std::string current();

    // The language code of one locale name such as "fr_FR.UTF-8", "pt_BR" or "de";
    // "en" for "C", "POSIX", an empty name, or a name that does not start with a
    // two-letter language code.
    static std::string fromLocaleName(const std::string& locale);
};

} // namespace engine
