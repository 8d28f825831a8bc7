#pragma once

#include "session/GameEventListener.h"
#include "session/SEvent.h"

#include <vector>

// The game's synchronous event bus: one set of listeners per event kind, and a post that calls
// every listener of that kind before it returns. All operations are static; the sets live for
// the whole process.
//
// Registration happens on two threads during start-up (the start-up worker and the main
// thread), and a main-thread post may arrive meanwhile. A small mutex inside the bus guards the
// sets, held only while a set is read or changed and never while a listener runs, so listeners
// may post again (nested posts) or register without deadlock. Callers take no lock themselves.
class GameEvent {
public:
    // Number of event slots (0 to 12).
    static constexpr int EventCount = 13;

    // Inserts the listener into the set of each listed event, in list order. A listener already
    // in a set stays there once, so it is called at most once per post. A null listener and
    // event values outside 0 to 12 are ignored.
    static void addListener(GameEventListener* listener, std::vector<SEvent> events);

    // Calls onEventReceived(event) on every listener of that event on the calling thread, in
    // the order of their addresses, and returns after the last one. The next listener is looked
    // up after each call returns, so a listener may post again from inside its reaction; that
    // inner post finishes before this one goes on. Values outside 0 to 12 post nothing.
    static void post(SEvent event);

    // Empties all thirteen sets without deleting any listener.
    static void destroy();

private:
    GameEvent() = delete;
};
