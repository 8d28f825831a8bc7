#pragma once

#include "session/GameEventListener.h"

class GameInitTask;

// A listener that answers one appearance event with one handler of the start-up task: the
// shape shared by the background, card-back, card-face and hand listeners.
template <SEvent Event, void (GameInitTask::*Handler)()>
class TaskHandlerListener : public GameEventListener {
public:
    explicit TaskHandlerListener(GameInitTask& task) : task(task) {}

    // Runs the handler on Event; other events do nothing.
    void onEventReceived(SEvent event) override {
        if (event == Event)
            (task.*Handler)();
    }

private:
    GameInitTask& task;
};
