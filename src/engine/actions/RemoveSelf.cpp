/*
 * Detaches the target from its parent through the base's once-only update.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return createInitialised<RemoveSelf>();
}

void RemoveSelf::execute() {
    // Removal comes last, so no member is read here after it.
    if (target_)
        target_->removeFromParent(true);
}

Action* RemoveSelf::clone() const {
    return create();
}

} // namespace engine
