#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    return createInitialised<Layer>();
}

bool Layer::init() {
    if (!Node::init())
        return false;
    setContentSize(Director::instance()->visibleSize());
    return true;
}

} // namespace engine
