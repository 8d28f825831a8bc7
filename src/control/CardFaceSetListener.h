#pragma once

#include "control/GameInitTask.h"
#include "control/TaskHandlerListener.h"

// Redraws every card's face after another face style was chosen.
using CardFaceSetListener = TaskHandlerListener<CardFaceSet, &GameInitTask::handleCardFaceSet>;
