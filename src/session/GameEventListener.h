#pragma once

#include "session/SEvent.h"

// Something that reacts to events of the game's event bus (GameEvent). A listener registered for
// several events receives each with its value, so one reaction can tell them apart.
class GameEventListener {
public:
    virtual ~GameEventListener() = default;

    // Called on the posting thread for every event this listener was registered for.
    virtual void onEventReceived(SEvent event) = 0;
};
