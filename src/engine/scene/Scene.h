#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree that the director runs; sized to the visible area when made.
class Scene : public Node {
public:
    // A new empty scene, owned by the autorelease pool; null when it cannot be made.
    static Scene* create();

    // Sizes the scene to the visible area; subclasses extend it.
    bool init() override;

protected:
    Scene() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
