#pragma once

#include "control/GameInitTask.h"
#include "control/TaskHandlerListener.h"

// Shows the newly chosen table background.
using GameBgSetListener = TaskHandlerListener<GameBgSet, &GameInitTask::handleGameBgSet>;
