#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A plain full-screen node that groups the contents of a screen; sized to the visible area
// when made.
class Layer : public Node {
public:
    // A new empty layer, owned by the autorelease pool; null when it cannot be made.
    static Layer* create();

    bool init() override;

protected:
    Layer() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
