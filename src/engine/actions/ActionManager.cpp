/*
 * Keeps the actions of each node in an entry, listed in entries_ for visiting order and in
 * byTarget_ for lookup, and steps them frame by frame. A step or stop hook can call back into the
 * manager, so nothing is erased while updating_ is set: dropSlot only empties a slot, and compact
 * later closes the gaps and deletes entries left without actions or target. Each filled slot holds
 * one reference, taken in addAction and given back in dropSlot.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

bool ActionManager::addAction(Action* action, Node* target, bool paused) {
    // A non-null target marks an action as running; the base stop and unbind clear it, so a
    // finished action can be added again.
    if (!action || !target || action->target())
        return false;
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry;
        entry->target = target;
        // Only a new entry takes the paused argument; a node that already has one keeps its
        // current state.
        entry->paused = paused;
        entries_.push_back(entry);
        byTarget_[target] = entry;
    }
    action->retain();
    entry->actions.push_back(action);
    // Marked with the frame it was run in, whose update then skips it; 0 marks none.
    entry->startedInFrame.push_back(frameOpen_ ? frame_ : 0);
    action->startOn(target);
    return true;
}

void ActionManager::beginFrame() {
    if (frameOpen_)
        return;
    frameOpen_ = true;
    // Frames count from 1, so the mark 0 never matches the current one. An action added during
    // frame 7 is marked 7, skipped by that frame's update and first stepped in frame 8.
    ++frame_;
}

void ActionManager::endFrame() {
    frameOpen_ = false;
}

void ActionManager::update(double dt) {
    const bool ownFrame = !frameOpen_;
    beginFrame();
    updating_ = true;
    // Entries and action lists may grow while we walk them; index-based loops see the growth,
    // and removals only empty slots until compact() runs.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i];
        for (size_t j = 0; j < entry->actions.size(); ++j) {
            // Tested before each action, because the previous step may have paused or discarded
            // this target.
            if (entry->paused || !entry->target)
                break;
            Action* action = entry->actions[j];
            if (!action || entry->startedInFrame[j] == frame_)
                continue;
            // This extra reference keeps the action alive for the isDone test even when its own
            // step removes it from the manager.
            action->retain();
            action->step(dt);
            // The slot is compared again because the step may have removed the action, whose stop
            // hook has then run already.
            if (entry->target && j < entry->actions.size() && entry->actions[j] == action &&
                action->isDone())
                dropSlot(entry, j, true);
            action->release();
        }
    }
    updating_ = false;
    if (ownFrame)
        endFrame();
    compact();
}

void ActionManager::dropSlot(Entry* entry, size_t index, bool runStopHook) {
    Action* action = entry->actions[index];
    if (!action)
        return;
    // Emptied before the hook runs, so a hook that removes the same action finds no slot and
    // cannot run twice.
    entry->actions[index] = nullptr;
    if (runStopHook)
        action->stop();
    else
        action->unbind();
    action->release();
    // Outside an update this may delete entry, so a caller must not touch it afterwards unless it
    // has set updating_ itself.
    if (!updating_)
        compact();
}

void ActionManager::compact() {
    if (updating_)
        return;
    for (size_t i = 0; i < entries_.size();) {
        Entry* entry = entries_[i];
        size_t out = 0;
        for (size_t j = 0; j < entry->actions.size(); ++j) {
            if (entry->actions[j]) {
                // Slots A, null, C become A, C, and the frame marks move with them to stay
                // parallel.
                entry->actions[out] = entry->actions[j];
                entry->startedInFrame[out] = entry->startedInFrame[j];
                ++out;
            }
        }
        entry->actions.resize(out);
        entry->startedInFrame.resize(out);
        if (out == 0 || !entry->target) {
            if (entry->target) {
                const auto it = byTarget_.find(entry->target);
                if (it != byTarget_.end() && it->second == entry)
                    byTarget_.erase(it);
            }
            delete entry;
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (Entry* entry : entries_) {
        for (size_t j = 0; j < entry->actions.size(); ++j) {
            if (entry->actions[j] == action) {
                dropSlot(entry, j, true);
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (size_t j = 0; j < entry->actions.size(); ++j) {
        if (entry->actions[j] && entry->actions[j]->tag() == tag) {
            dropSlot(entry, j, true);
            return;
        }
    }
}

void ActionManager::removeAllActionsOf(Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    // Stop hooks may run further actions on the same node; those stay.
    const size_t count = entry->actions.size();
    // Restored rather than cleared, since this may run inside update, whose loops still index the
    // entries that compact would delete.
    const bool wasUpdating = updating_;
    updating_ = true;
    for (size_t j = 0; j < count && j < entry->actions.size(); ++j)
        dropSlot(entry, j, true);
    updating_ = wasUpdating;
    compact();
}

void ActionManager::discardActionsOfTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    byTarget_.erase(target);
    // With no target, update leaves this entry and compact deletes it.
    entry->target = nullptr;
    const bool wasUpdating = updating_;
    updating_ = true;
    for (size_t j = 0; j < entry->actions.size(); ++j)
        dropSlot(entry, j, false);
    updating_ = wasUpdating;
    compact();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target))
        for (Action* a : entry->actions)
            if (a && a->tag() == tag)
                return a;
    return nullptr;
}

size_t ActionManager::runningActionCount(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

bool ActionManager::hasAdvancingActions() const {
    for (const Entry* entry : entries_) {
        if (entry->paused || !entry->target)
            continue;
        for (const Action* a : entry->actions)
            if (a)
                return true;
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target))
        entry->paused = false;
}

void ActionManager::clear() {
    const bool wasUpdating = updating_;
    updating_ = true;
    for (Entry* entry : entries_) {
        entry->target = nullptr;
        for (size_t j = 0; j < entry->actions.size(); ++j)
            dropSlot(entry, j, false);
    }
    byTarget_.clear();
    // Within an update the compact below returns at once, and the entries are deleted when that
    // update ends.
    updating_ = wasUpdating;
    frameOpen_ = false;
    compact();
}

} // namespace engine
