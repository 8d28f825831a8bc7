#include "engine/director/View.h"

namespace engine {

namespace {

ContextAttributes& sharedAttributes() {
    static ContextAttributes attributes;
    return attributes;
}

} // namespace

void View::setContextAttributes(const ContextAttributes& attributes) {
    sharedAttributes() = attributes;
}

const ContextAttributes& View::contextAttributes() {
    return sharedAttributes();
}

} // namespace engine
