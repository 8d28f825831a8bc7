/*
 * Creates an empty scene and, once Node::init has succeeded, sizes it to the director's visible
 * area.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    return createInitialised<Scene>();
}

bool Scene::init() {
    if (!Node::init())
        return false;
    setContentSize(Director::instance()->visibleSize());
    return true;
}

} // namespace engine
