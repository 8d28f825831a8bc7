#pragma once

#include "control/GameInitTask.h"
#include "control/TaskHandlerListener.h"

// Lays the table out again for the other hand.
using LeftHandSetListener = TaskHandlerListener<LeftHandSet, &GameInitTask::handleLayoutChange>;
