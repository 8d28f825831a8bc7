#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/math/Vec2.h"

// A uniform random number in [min, max): min + (max - min) x rand() x 2^-31.
float fgRangeRand(float min, float max);

// Jitters a node around where it stands: each frame step moves it by a fresh random offset of
// at most the strength on each axis, and when the action ends the node is back where it was.
class Shake : public engine::IntervalAction {
public:
    // A shake of duration seconds with one strength for both axes; null when it cannot be made.
    static Shake* create(float duration, float strength);
    // A shake with its own strength per axis.
    static Shake* create(float duration, float strengthX, float strengthY);
    // Sets the parameters (the factories call it); true on success.
    bool initWithDuration(float duration, float strengthX, float strengthY);

    // The steps the action manager drives (see engine::Action).
    void startOn(engine::Node* target) override;
    void update(float t) override;
    void stop() override;
    engine::Action* clone() const override;

private:
    Shake() = default;
    // The factories' initialisation: initWithDuration.
    bool init(float duration, float x, float y) { return initWithDuration(duration, x, y); }
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    float strengthX = 0.0f;
    float strengthY = 0.0f;
    // The offset applied by the last step, taken back before the next one and at the end.
    engine::Vec2 lastOffset;
};
