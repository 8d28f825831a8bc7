#pragma once

#include "control/GameInitTask.h"
#include "control/TaskHandlerListener.h"

// Redraws every card's back after another back was chosen.
using CardBgSetListener = TaskHandlerListener<CardBgSet, &GameInitTask::handleCardBgSet>;
