/*
 * Shakes a node by swapping one random offset for another at each update, keeping the last one in
 * lastOffset so that stop can take it out again.
 */
#include "table/Shake.h"

#include "engine/scene/Node.h"

#include <cstdlib>

float fgRangeRand(float min, float max) {
    const double unit = static_cast<double>(std::rand()) / 2147483648.0;
    return static_cast<float>(min + (max - min) * unit);
}

Shake* Shake::create(float duration, float strength) {
    return create(duration, strength, strength);
}

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    return engine::createInitialised<Shake>(duration, strengthX, strengthY);
}

bool Shake::initWithDuration(float duration, float x, float y) {
    strengthX = x;
    strengthY = y;
    lastOffset = engine::Vec2();
    return initInterval(duration);
}

void Shake::startOn(engine::Node* target) {
    IntervalAction::startOn(target);
    // The first update of a run must have nothing to subtract.
    lastOffset = engine::Vec2();
}

void Shake::update(float) {
    if (!target_)
        return;
    const engine::Vec2 offset(fgRangeRand(-strengthX, strengthX), fgRangeRand(-strengthY, strengthY));
    const engine::Vec2 p = target_->position();
    // Only the previous offset is taken out, so movement from elsewhere is kept: at x 103, with a
    // last offset of 3 and a new one of -2, the node goes to 98.
    target_->setPosition(p.x - lastOffset.x + offset.x, p.y - lastOffset.y + offset.y);
    lastOffset = offset;
}

void Shake::stop() {
    if (target_) {
        const engine::Vec2 p = target_->position();
        target_->setPosition(p.x - lastOffset.x, p.y - lastOffset.y);
    }
    lastOffset = engine::Vec2();
    IntervalAction::stop();
}

engine::Action* Shake::clone() const {
    return create(duration(), strengthX, strengthY);
}
