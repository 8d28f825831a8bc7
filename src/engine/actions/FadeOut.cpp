/*
 * Supplies 0 as the end opacity and leaves the fading to FadeTo.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createInitialised<FadeOut>(duration, static_cast<uint8_t>(0));
}

Action* FadeOut::clone() const {
    return create(duration());
}

} // namespace engine
