#pragma once

#include "engine/events/CustomEvent.h"

#include <string>
#include <vector>

// Helpers of the bridge tests. One Java virtual machine runs for the whole program, with only
// the loader helper on its class path; each fixture chooses what the game's "tools/LocalInfo"
// lookups find by switching the remembered class loader.
namespace bridgetest {

// Makes the game's lookups see the classes of jars (separated by ':'; empty: none of ours).
void useClasses(const std::string& jars);

// Makes the game's lookups see the recording stand-in of tools.LocalInfo.
void useRecordingDouble();

// Makes the game's lookups see the desktop tools.LocalInfo, with the game library loaded for
// its class loader so that its native methods bind.
void useDesktopClass();

// The stand-in's calls since the last take, one line each.
std::string takeJournal();

// Sets what the stand-in's showAds returns.
void answerShowAds(bool answer);

// Sets or clears a Java system property.
void setJavaProperty(const std::string& key, const std::string& value);
void clearJavaProperty(const std::string& key);

// Calls a static String(String) method of the class the game's lookups see; "<missing>" when
// it cannot be found.
std::string callStringMethod(const char* cls, const char* method, const std::string& argument);

// Waits up to timeoutMs for the desktop class's file dialog to end (tools.LocalInfo.awaitPicker)
// and then runs the engine's main-thread queue once, where a picture from the dialog arrives.
// False when the dialog is still open.
bool waitForPicker(long timeoutMs);

// Ends the desktop class's open file dialog (tools.LocalInfo.closePicker), as the closing
// window does.
void closePicker();

// True when the calling thread has a Java exception pending.
bool exceptionPending();

// Records the texts of the custom events of one name while it lives.
class EventRecorder {
public:
    explicit EventRecorder(const std::string& name);
    ~EventRecorder();
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::string name_;
    std::vector<std::string> texts_;
};

} // namespace bridgetest
