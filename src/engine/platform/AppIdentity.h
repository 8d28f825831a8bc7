#pragma once

#include <string>

namespace engine {

// The name of the application the engine runs. The engine knows no application of its own: the
// application sets its name before it first uses the engine, and the engine names after it what
// belongs to the application: the window title, the data directory, the format tag of its
// layout files and its environment variables.
class AppIdentity {
public:
    // The name used until the application sets its own.
    static constexpr const char* kUnnamed = "Engine";

    // Sets the application's name, such as "Patience": letters and digits, starting with a
    // letter. Returns false, keeping the name, for any other text.
    static bool setName(const std::string& name);

    // The name as set, for the window title.
    static const std::string& name();

    // The name in lower case, for the data directory ("patience") and the layout files'
    // format tag ("patience-layout").
    static std::string lowerCaseName();

    // The value of the environment variable named by the name in upper case, an underscore
    // and suffix (PATIENCE_DATA_DIR for "DATA_DIR"); null when it is not set.
    static const char* environment(const char* suffix);
};

} // namespace engine
