#pragma once

#include "engine/render/DisplayConfig.h"

#include <functional>
#include <string>

// Pictures of the game scene's layout as a player sees it, drawn headless: the score bar and
// bottom menu over a dealt table, the win panel open over a won table, and the game menu open,
// in English and German, in a portrait and a landscape window.
class GameScenePreview {
public:
    // Writes into outputDir every picture whose file name wanted accepts; false when one
    // cannot be drawn or written.
    static bool writeAll(const std::string& outputDir, engine::RenderDriver driver,
                         const std::function<bool(const std::string& file)>& wanted);
};
