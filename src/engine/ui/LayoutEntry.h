#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// One length in a layout file: absolute design units, or a fraction of the parent's width or
// height (written "50%" in the file and kept here as 0.5).
struct LayoutLength {
    float value = 0.0f;
    bool fraction = false;
};

// One widget of a layout file as read from the file, before any widget is built: its kind,
// name, geometry and looks, and its children in file order.
struct LayoutEntry {
    std::string kind = "layout";
    std::string name;
    int tag = -1;
    bool hasPosition = false;
    LayoutLength x, y;
    bool hasSize = false;
    LayoutLength width, height;
    float anchorX = 0.0f, anchorY = 0.0f;
    bool hasAnchor = false;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f;
    int zOrder = 0;
    bool visible = true;
    int opacity = 255;
    int color[4] = {255, 255, 255, 255};
    bool hasColor = false;
    int background[4] = {0, 0, 0, 0};
    std::string picture;
    std::string pressedPicture;
    // Whether an image widget takes its size from its picture (true unless the file says no).
    bool adaptToPicture = true;
    std::string text;
    std::string font = "Arial";
    float fontSize = 24.0f;
    int textColor[4] = {255, 255, 255, 255};
    std::string textAlign = "center";
    float wrapWidth = 0.0f;
    // -1 when the file does not say: buttons and lists then take touches, the rest do not.
    int touchEnabled = -1;
    bool enabled = true;
    bool clipping = false;
    bool scrollBar = true;
    float itemMargin = 0.0f;
    std::vector<std::unique_ptr<LayoutEntry>> children;
};

} // namespace engine
