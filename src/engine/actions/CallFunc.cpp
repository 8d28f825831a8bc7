#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    return createInitialised<CallFunc>(fn);
}

bool CallFunc::init(const std::function<void()>& fn) {
    fn_ = fn;
    return static_cast<bool>(fn_);
}

void CallFunc::execute() {
    // A copy, because the function may stop the action that holds it.
    const std::function<void()> fn = fn_;
    fn();
}

Action* CallFunc::clone() const {
    return create(fn_);
}

} // namespace engine
