#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// A fade from the node's current opacity to fully transparent (0).
class FadeOut : public FadeTo {
public:
    // A fade-out taking duration seconds.
    static FadeOut* create(float duration);

    // The steps the action manager drives (see Action).
    Action* clone() const override;

private:
    FadeOut() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
