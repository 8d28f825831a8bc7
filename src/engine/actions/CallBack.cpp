#include "engine/actions/CallBack.h"

namespace engine {

CallBack* CallBack::create(const std::function<void()>& fn) {
    return createInitialised<CallBack>(fn);
}

bool CallBack::init(const std::function<void()>& fn) {
    fn_ = fn;
    return static_cast<bool>(fn_);
}

void CallBack::execute() {
    // A copy, because the function may stop the action that holds it.
    const std::function<void()> fn = fn_;
    fn();
}

Action* CallBack::clone() const {
    return create(fn_);
}

} // namespace engine
