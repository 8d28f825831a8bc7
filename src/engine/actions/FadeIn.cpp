/*
 * Supplies 255 as the end opacity and leaves the fading to FadeTo.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createInitialised<FadeIn>(duration, static_cast<uint8_t>(255));
}

Action* FadeIn::clone() const {
    return create(duration());
}

} // namespace engine
