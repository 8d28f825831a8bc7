#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Advances the timed actions of every node by the frame step. Nodes are visited in the order
// they first got an action, and a node's actions in the order they were run.
//
// When an action starts: one run while a frame is being made sits out that frame's update and
// first advances at the next one, so the frame shows its start values whoever ran it. A frame
// is being made from beginFrame (the director calls it at the start of a frame step, and the
// input dispatcher when it delivers a touch or key, which belongs to the frame that will show
// its result) to endFrame (the end of the frame step). An update outside any frame counts as
// one of its own. An action run between frames, by set-up code, advances at the next update.
//
// It retains its actions but not their nodes: a node that is destroyed discards its actions.
// Main thread only.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    // Drops every action.
    ~ActionManager();

    // Starts action on target (capturing its start values) and keeps it until it is done or
    // stopped. paused: whether it waits for resumeTarget before advancing. Refuses (false) a
    // null action or target and an action that is already running somewhere.
    bool addAction(Action* action, Node* target, bool paused);

    // Advances every action of every target that is not paused by dt seconds, except those run
    // during the current frame; finished actions are stopped and dropped.
    void update(double dt);

    // Marks the start of a frame (nothing when one is already being made).
    void beginFrame();

    // Marks the end of the frame being made.
    void endFrame();

    // Stops (running the stop hook) and drops one action.
    void removeAction(Action* action);

    // Stops and drops the first action of target with the tag.
    void removeActionByTag(int tag, Node* target);

    // Stops and drops every action of target.
    void removeAllActionsOf(Node* target);

    // Drops every action of target without stop hooks, unbinding each (the node is being
    // destroyed), so that none touches the node again and each may run elsewhere.
    void discardActionsOfTarget(Node* target);

    // The first action of target with the tag, or null.
    Action* actionByTag(int tag, const Node* target) const;

    // The number of actions of target.
    size_t runningActionCount(const Node* target) const;

    // Whether any action will advance at the next update (actions of held targets do not).
    bool hasAdvancingActions() const;

    // Holds target's actions where they are.
    void pauseTarget(Node* target);

    // Lets target's actions advance again.
    void resumeTarget(Node* target);

    // Drops every action of every target without stop hooks, unbinding each.
    void clear();

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;
        std::vector<uint64_t> startedInFrame;
        bool paused = false;
    };

    Entry* find(const Node* target) const;
    void dropSlot(Entry* entry, size_t index, bool runStopHook);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    uint64_t frame_ = 0;
    bool frameOpen_ = false;
    bool updating_ = false;
};

} // namespace engine
