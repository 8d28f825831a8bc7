/*
 * Hides the target through the base's once-only update; without a target it does nothing.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createInitialised<Hide>();
}

void Hide::execute() {
    if (target_)
        target_->setVisible(false);
}

Action* Hide::clone() const {
    return create();
}

} // namespace engine
