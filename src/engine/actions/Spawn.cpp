/*
 * Runs its parts side by side on one clock that lasts as long as the longest of them. finished_
 * holds a flag for each part: updatePrecise sets it when that part's own duration is over, and
 * stop and unbind skip the parts already flagged.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<Action*>& actions) {
    return createInitialised<Spawn>(actions);
}

bool Spawn::init(const std::vector<Action*>& actions) {
    for (Action* a : actions) {
        if (!a)
            continue;
        a->retain();
        parts_.push_back(a);
        total_ = std::max(total_, static_cast<double>(a->duration()));
    }
    finished_.assign(parts_.size(), false);
    setDuration(static_cast<float>(total_));
    return true;
}

Spawn::~Spawn() {
    for (Action* a : parts_)
        a->release();
}

void Spawn::startOn(Node* target) {
    Action::startOn(target);
    // Clears the flags of an earlier run, or its finished parts would be skipped.
    finished_.assign(parts_.size(), false);
    for (Action* a : parts_)
        a->startOn(target);
}

void Spawn::updatePrecise(double t) {
    const double now = std::clamp(t, 0.0, 1.0) * total_;
    const bool atEnd = t >= 1.0;
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        Action* part = parts_[i];
        const double d = part->duration();
        if (atEnd || now + kTimeEpsilon >= d) {
            // Flagged before the part runs, so a stop of this action from inside does not stop the
            // part a second time.
            finished_[i] = true;
            // Holds the part until its stop returns, in case its work releases this action.
            part->retain();
            part->updatePrecise(1.0);
            part->stop();
            part->release();
        } else {
            // With a total of 4 and t = 0.25, now is 1, so a part of 2 seconds gets 0.5.
            part->updatePrecise(now / d);
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            parts_[i]->stop();
        }
    }
    Action::stop();
}

void Spawn::unbind() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            parts_[i]->unbind();
        }
    }
    Action::unbind();
}

Action* Spawn::clone() const {
    std::vector<Action*> copies;
    copies.reserve(parts_.size());
    // Parts are cloned, not shared, because each holds the state of its own run.
    for (Action* a : parts_)
        copies.push_back(a->clone());
    return create(copies);
}

} // namespace engine
