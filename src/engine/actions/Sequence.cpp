/*
 * Plays its parts one at a time against a clock in seconds. init records where each part begins,
 * updatePrecise turns the sequence's fraction into seconds and moves current_ forward, and stop
 * and unbind pass on only to the part in progress.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return createInitialised<Sequence>(actions);
}

bool Sequence::init(const std::vector<Action*>& actions) {
    for (Action* a : actions) {
        if (!a)
            continue;
        a->retain();
        parts_.push_back(a);
        // Durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3.
        starts_.push_back(total_);
        total_ += a->duration();
    }
    setDuration(static_cast<float>(total_));
    return true;
}

Sequence::~Sequence() {
    for (Action* a : parts_)
        a->release();
}

void Sequence::startOn(Node* target) {
    Action::startOn(target);
    current_ = 0;
    currentStarted_ = false;
    if (!parts_.empty()) {
        parts_[0]->startOn(target);
        currentStarted_ = true;
    }
}

void Sequence::updatePrecise(double t) {
    Node* target = target_;
    const double now = std::clamp(t, 0.0, 1.0) * total_;
    const bool atEnd = t >= 1.0;
    // target_ is tested on each pass, so the loop ends if a part's work has cleared it.
    while (current_ < parts_.size() && target_) {
        Action* part = parts_[current_];
        if (!currentStarted_) {
            part->startOn(target);
            currentStarted_ = true;
        }
        const double end = starts_[current_] + part->duration();
        // atEnd finishes the remaining parts whatever the rounding; the epsilon forgives a tiny
        // shortfall in now.
        if (atEnd || now + kTimeEpsilon >= end) {
            // Advance before running the part, which may stop this sequence from inside.
            ++current_;
            currentStarted_ = false;
            // Keeps the part alive until its stop returns, even if its work leads to this
            // sequence's release.
            part->retain();
            part->updatePrecise(1.0);
            part->stop();
            part->release();
            continue;
        }
        // A part that starts at 1 and lasts 2 gets 0.25 when now is 1.5.
        part->updatePrecise(std::max(0.0, now - starts_[current_]) / part->duration());
        break;
    }
}

void Sequence::stop() {
    if (current_ < parts_.size() && currentStarted_) {
        currentStarted_ = false;
        parts_[current_]->stop();
    }
    // Past the last part, so later updates do nothing until the next startOn.
    current_ = parts_.size();
    Action::stop();
}

void Sequence::unbind() {
    if (current_ < parts_.size() && currentStarted_) {
        currentStarted_ = false;
        parts_[current_]->unbind();
    }
    current_ = parts_.size();
    Action::unbind();
}

Action* Sequence::clone() const {
    std::vector<Action*> copies;
    copies.reserve(parts_.size());
    for (Action* a : parts_)
        copies.push_back(a->clone());
    return create(copies);
}

} // namespace engine
