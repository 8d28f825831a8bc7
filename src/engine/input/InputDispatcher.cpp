/*
 * Passes touches, scrolling and keys to the listeners registered for scene nodes. Touch listeners
 * are asked front to back; those that claim a touch as it begins are kept in active_ under its id
 * and get its moves and its end or cancellation. Handlers may add or remove listeners while they
 * run, so each dispatch walks a retained copy of the list and raises dispatching_. Removal only
 * clears registered_; compact() drops the entries once no dispatch is running.
 */
#include "engine/input/InputDispatcher.h"

#include "engine/director/Director.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Numbers the visible, enabled nodes of a tree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Returning here leaves the whole subtree unnumbered, so children of a hidden or disabled node
    // get no touches either.
    if (!node->isVisible() || !node->isEnabled())
        return;
    const auto& children = node->childrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    // The node is numbered between its negative and its other children. With children at z -1 and
    // 0, the first gets 0, the node 1 and the second 2. This needs the children sorted by z.
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order, next);
}

} // namespace

TouchListener* TouchListener::create() {
    return createInitialised<TouchListener>();
}

KeyboardListener* KeyboardListener::create() {
    return createInitialised<KeyboardListener>();
}

InputDispatcher::~InputDispatcher() {
    clear();
}

bool InputDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    // A listener serves one node at a time: it must be removed before it can be added again.
    if (!listener || !node || listener->registered_)
        return false;
    // This reference belongs to the list and is given back in compact().
    listener->retain();
    listener->node_ = node;
    listener->registered_ = true;
    touchListeners_.push_back(listener);
    return true;
}

bool InputDispatcher::addKeyboardListener(KeyboardListener* listener, Node* node) {
    if (!listener || !node || listener->registered_)
        return false;
    listener->retain();
    listener->node_ = node;
    listener->registered_ = true;
    keyListeners_.push_back(listener);
    return true;
}

void InputDispatcher::removeListener(TouchListener* listener) {
    if (!listener || !listener->registered_)
        return;
    listener->registered_ = false;
    compact();
}

void InputDispatcher::removeListener(KeyboardListener* listener) {
    if (!listener || !listener->registered_)
        return;
    listener->registered_ = false;
    compact();
}

// Only flags change inside the loops; compacting there would alter the lists being walked.
void InputDispatcher::removeListenersForNode(const Node* node) {
    bool any = false;
    for (TouchListener* l : touchListeners_)
        if (l->registered_ && l->node_ == node) {
            l->registered_ = false;
            any = true;
        }
    for (KeyboardListener* l : keyListeners_)
        if (l->registered_ && l->node_ == node) {
            l->registered_ = false;
            any = true;
        }
    if (any)
        compact();
}

std::vector<TouchListener*> InputDispatcher::listenersInTouchOrder() const {
    std::vector<TouchListener*> result;
    Scene* scene = Director::instance()->runningScene();
    if (!scene)
        return result;
    std::unordered_map<const Node*, int> order;
    int next = 0;
    numberInDrawOrder(scene, order, next);
    std::vector<std::pair<int, TouchListener*>> ranked;
    for (TouchListener* l : touchListeners_) {
        if (!l->registered_ || !l->enabled_ || !l->node_->isRunning())
            continue;
        // Nodes outside the running scene, or under a hidden or disabled one, have no number and
        // drop out.
        const auto it = order.find(l->node_);
        if (it != order.end())
            ranked.emplace_back(it->second, l);
    }
    // Highest number first, since what is drawn last lies in front. The sort is stable, so
    // listeners of one node keep their order of registration: ranks 4, 7, 7 become 7, 7, 4.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& r : ranked)
        result.push_back(r.second);
    return result;
}

bool InputDispatcher::scrolled(const Vec2& location, float notches) {
    std::vector<TouchListener*> candidates = listenersInTouchOrder();
    for (TouchListener* l : candidates)
        l->retain();
    bool taken = false;
    ++dispatching_;
    for (TouchListener* l : candidates) {
        // registered_ is tested before node_ is used, because compact() sets node_ to null on
        // removed listeners. The rest is checked again as an earlier handler may have changed it.
        if (!l->registered_ || !l->enabled_ || !l->onScrolled || !l->node_->isRunning() ||
            !l->node_->isVisibleAndEnabledInTree())
            continue;
        if (l->onScrolled(location, notches)) {
            taken = true;
            break;
        }
    }
    --dispatching_;
    for (TouchListener* l : candidates)
        l->release();
    return taken;
}

bool InputDispatcher::touchBegan(int id, const Vec2& location) {
    Director::instance()->actions().beginFrame();
    // A touch still active under this id is cancelled first; overwriting its entry would lose the
    // references it holds.
    if (active_.count(id))
        touchCancelled(id);
    std::vector<TouchListener*> candidates = listenersInTouchOrder();
    for (TouchListener* l : candidates)
        l->retain();
    Touch* touch = new Touch(id, location);
    ActiveTouch claimed;
    claimed.touch = touch;
    ++dispatching_;
    for (TouchListener* l : candidates) {
        // An earlier handler may have hidden, disabled or removed this listener's node.
        if (!l->registered_ || !l->enabled_ || !l->onBegan || !l->node_->isRunning() ||
            !l->node_->isVisibleAndEnabledInTree())
            continue;
        if (!l->onBegan(touch))
            continue;
        // A second reference for the claim, held until finishTouch() or clear(); the one taken for
        // the candidate list is released below.
        l->retain();
        claimed.claimers.push_back(l);
        // Without swallowing, the search goes on behind this listener. If A claims without
        // swallowing and B behind it claims and swallows, both follow the touch and a listener
        // behind B is not asked.
        if (l->swallow_)
            break;
    }
    --dispatching_;
    for (TouchListener* l : candidates)
        l->release();
    const bool any = !claimed.claimers.empty();
    // The entry takes over the reference the touch was created with; an unclaimed touch is
    // released at once.
    if (any)
        active_[id] = claimed;
    else
        touch->release();
    compact();
    return any;
}

void InputDispatcher::touchMoved(int id, const Vec2& location) {
    const auto it = active_.find(id);
    if (it == active_.end())
        return;
    Director::instance()->actions().beginFrame();
    Touch* touch = it->second.touch;
    // Copied and retained because a handler may end or cancel this very touch, which erases the
    // entry and releases what it held.
    std::vector<TouchListener*> claimers = it->second.claimers;
    touch->retain();
    for (TouchListener* l : claimers)
        l->retain();
    touch->moveTo(location);
    ++dispatching_;
    // enabled_ is not consulted: a listener disabled after its claim still gets the moves and the
    // end of the touch.
    for (TouchListener* l : claimers)
        if (l->registered_ && l->onMoved)
            l->onMoved(touch);
    --dispatching_;
    for (TouchListener* l : claimers)
        l->release();
    touch->release();
    compact();
}

void InputDispatcher::touchEnded(int id, const Vec2& location) {
    finishTouch(id, &location, false);
}

void InputDispatcher::touchCancelled(int id) {
    finishTouch(id, nullptr, true);
}

// Shared by ending and cancelling. A null location leaves the touch where it last was.
void InputDispatcher::finishTouch(int id, const Vec2* location, bool cancelled) {
    const auto it = active_.find(id);
    if (it == active_.end())
        return;
    Director::instance()->actions().beginFrame();
    ActiveTouch finished = it->second;
    // Erased before the handlers run, so a handler that finishes the same id again finds nothing.
    // The references pass to the local copy and are released below.
    active_.erase(it);
    if (location)
        finished.touch->moveTo(*location);
    ++dispatching_;
    for (TouchListener* l : finished.claimers) {
        if (!l->registered_)
            continue;
        const auto& handler = cancelled ? l->onCancelled : l->onEnded;
        if (handler)
            handler(finished.touch);
    }
    --dispatching_;
    for (TouchListener* l : finished.claimers)
        l->release();
    finished.touch->release();
    compact();
}

void InputDispatcher::keyPressed(KeyCode key, const KeyModifiers& modifiers) {
    dispatchKey(key, modifiers, &KeyboardListener::onKeyPressed);
}

void InputDispatcher::keyReleased(KeyCode key, const KeyModifiers& modifiers) {
    dispatchKey(key, modifiers, &KeyboardListener::onKeyReleased);
}

// The member pointer selects the press or the release handler. Keys are not claimed: each enabled
// listener on a running node gets them, in order of registration.
void InputDispatcher::dispatchKey(KeyCode key, const KeyModifiers& modifiers,
                                  std::function<void(KeyCode)> KeyboardListener::*handler) {
    Director::instance()->actions().beginFrame();
    modifiers_ = modifiers;
    // Listeners may remove themselves or others while handling the key: keep them alive.
    std::vector<KeyboardListener*> listeners = keyListeners_;
    for (KeyboardListener* l : listeners)
        l->retain();
    ++dispatching_;
    for (KeyboardListener* l : listeners)
        if (l->registered_ && l->enabled_ && l->node_->isRunning() && l->*handler)
            (l->*handler)(key);
    --dispatching_;
    for (KeyboardListener* l : listeners)
        l->release();
    compact();
}

size_t InputDispatcher::touchListenerCount() const {
    // Removed listeners may still sit in the list until compact() runs, so the flags are counted
    // rather than the entries.
    return static_cast<size_t>(std::count_if(touchListeners_.begin(), touchListeners_.end(),
                                             [](const TouchListener* l) { return l->registered_; }));
}

void InputDispatcher::compact() {
    // Dispatches can nest, for instance when a new touch cancels an old one from inside a handler;
    // only with the count back at zero are the lists cut down.
    if (dispatching_ > 0)
        return;
    // Stable, because the order of registration decides between touch listeners of one node and
    // sets the order for keys.
    auto touchEnd = std::stable_partition(touchListeners_.begin(), touchListeners_.end(),
                                          [](const TouchListener* l) { return l->registered_; });
    std::vector<TouchListener*> goneTouch(touchEnd, touchListeners_.end());
    touchListeners_.erase(touchEnd, touchListeners_.end());
    auto keyEnd = std::stable_partition(keyListeners_.begin(), keyListeners_.end(),
                                        [](const KeyboardListener* l) { return l->registered_; });
    std::vector<KeyboardListener*> goneKeys(keyEnd, keyListeners_.end());
    keyListeners_.erase(keyEnd, keyListeners_.end());
    // Released last: a listener's destructor may free objects that call back into us.
    for (TouchListener* l : goneTouch) {
        l->node_ = nullptr;
        l->release();
    }
    for (KeyboardListener* l : goneKeys) {
        l->node_ = nullptr;
        l->release();
    }
}

void InputDispatcher::clear() {
    modifiers_ = KeyModifiers();
    std::map<int, ActiveTouch> active;
    // Swapped out first, so that anything called back during the releases finds no active touches.
    // No cancel handlers are called here.
    active.swap(active_);
    for (auto& entry : active) {
        for (TouchListener* l : entry.second.claimers)
            l->release();
        entry.second.touch->release();
    }
    for (TouchListener* l : touchListeners_)
        l->registered_ = false;
    for (KeyboardListener* l : keyListeners_)
        l->registered_ = false;
    const int saved = dispatching_;
    // Forces compact() to run even inside a dispatch, whose loop holds its own references and
    // skips unregistered listeners. The count is restored afterwards so that the dispatch's own
    // decrement still balances.
    dispatching_ = 0;
    compact();
    dispatching_ = saved;
}

void InputDispatcher::setDoubleClickInterval(double seconds) {
    // Values outside the open range from 0 to 10, both ends included, are ignored and the former
    // interval stays; NaN fails the comparison too.
    if (seconds > 0.0 && seconds < 10.0)
        doubleClickInterval_ = seconds;
}

} // namespace engine
