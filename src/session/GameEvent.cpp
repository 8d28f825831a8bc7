#include "session/GameEvent.h"

#include <array>
#include <mutex>
#include <set>

namespace {

// The listener sets with their guard. Built on first use, so listeners registered from other
// static initialisers find the sets already in place.
struct Registry {
    std::mutex mutex;
    std::array<std::set<GameEventListener*>, GameEvent::EventCount> sets;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool isValid(SEvent event) {
    return static_cast<int>(event) >= 0 && static_cast<int>(event) < GameEvent::EventCount;
}

} // namespace

void GameEvent::addListener(GameEventListener* listener, std::vector<SEvent> events) {
    if (listener == nullptr)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (SEvent event : events) {
        if (isValid(event))
            r.sets[static_cast<int>(event)].insert(listener);
    }
}

void GameEvent::post(SEvent event) {
    if (!isValid(event))
        return;
    Registry& r = registry();
    const auto& set = r.sets[static_cast<int>(event)];
    GameEventListener* previous = nullptr;
    for (;;) {
        GameEventListener* next = nullptr;
        {
            // No iterator survives a call: the set may change while a listener runs.
            std::lock_guard<std::mutex> lock(r.mutex);
            auto it = previous == nullptr ? set.begin() : set.upper_bound(previous);
            if (it == set.end())
                return;
            next = *it;
        }
        next->onEventReceived(event);
        previous = next;
    }
}

void GameEvent::destroy() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& set : r.sets)
        set.clear();
}
