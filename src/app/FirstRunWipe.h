#pragma once

// The wipe of stored game data on the first launch after installation. Only a true first run
// wipes: no settings file and no saved game or statistics either, or the "needClearData" flag
// stored as true. A settings file that exists but has lost the flag (damaged, or emptied) never
// wipes, so a damaged settings file cannot delete a player's game and statistics.
class FirstRunWipe {
public:
    // Whether this launch is a first run by the rule above, from what is on disk and stored.
    static bool isFirstRun(bool settingsFileExists, bool flagStored, bool flagValue, bool gameDataExists);

    // Applies the rule to the user settings and the writable directory: on a first run removes
    // the saved table and both statistics files. In every case where the flag was absent or true
    // it is stored as false and flushed, before any removal. True when it wiped.
    static bool run();

private:
    // Whether the table file or a statistics file exists.
    static bool gameDataExists();
};
