/*
 * Keeps one process-wide name, checked when it is set and recased on each request, so both case
 * forms follow the latest name.
 */
#include "engine/platform/AppIdentity.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

std::string& storedName() {
    // Built on first use, so even another file's static initialiser can call in here.
    static std::string name = AppIdentity::kUnnamed;
    return name;
}

std::string withCase(const std::string& text, int (*convert)(int)) {
    std::string out = text;
    // The conversion functions are undefined for negative values other than EOF, hence the
    // unsigned cast.
    for (char& c : out)
        c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool AppIdentity::setName(const std::string& name) {
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    storedName() = name;
    return true;
}

const std::string& AppIdentity::name() {
    return storedName();
}

std::string AppIdentity::lowerCaseName() {
    return withCase(storedName(), ::tolower);
}

const char* AppIdentity::environment(const char* suffix) {
    return std::getenv((withCase(storedName(), ::toupper) + "_" + suffix).c_str());
}

} // namespace engine
