/*
 * Lets execute run once per start.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startOn(Node* target) {
    Action::startOn(target);
    done_ = false;
}

void InstantAction::update(float t) {
    if (done_ || t < 1.0f)
        return;
    // Set before execute, so a nested update cannot repeat the work.
    done_ = true;
    execute();
}

} // namespace engine
