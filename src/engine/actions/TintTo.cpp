/*
 * Blends a node's colour from the one read in startOn() to a fixed end; each update works from
 * that pair again, so rounding errors never build up.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {

uint8_t mix(uint8_t from, uint8_t to, float t) {
    const float v = from + (static_cast<float>(to) - from) * t;
    // The clamp matters when t leaves 0 to 1: from 200 to 250 at 1.2 gives 260, held at 255.
    return static_cast<uint8_t>(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v)));
}

} // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createInitialised<TintTo>(duration, Rgb8(red, green, blue));
}

bool TintTo::init(float duration, const Rgb8& color) {
    end_ = color;
    return initInterval(duration);
}

void TintTo::startOn(Node* target) {
    IntervalAction::startOn(target);
    start_ = target->color();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    target_->setColor({mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

Action* TintTo::clone() const {
    return create(duration(), end_.r, end_.g, end_.b);
}

} // namespace engine
