#pragma once

// Planted for the layer-wall test: the model reaching up to the game scene by a relative path.
#include "../control/GameScene.h"
