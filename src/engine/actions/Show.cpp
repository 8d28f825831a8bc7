/*
 * Makes the target visible through the base's once-only update; without a target it does nothing.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createInitialised<Show>();
}

void Show::execute() {
    if (target_)
        target_->setVisible(true);
}

Action* Show::clone() const {
    return create();
}

} // namespace engine
