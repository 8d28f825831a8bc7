#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// A fade from the node's current opacity to fully opaque (255).
class FadeIn : public FadeTo {
public:
    // A fade-in taking duration seconds.
    static FadeIn* create(float duration);

    // The steps the action manager drives (see Action).
    Action* clone() const override;

private:
    FadeIn() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
