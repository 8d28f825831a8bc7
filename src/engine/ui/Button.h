#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Texture;
class TextWidget;

// A touch-enabled widget drawn with a normal-state picture (and a pressed-state one, or the
// normal one darkened, while a touch is held on it), with its label in a child text widget
// named "txt". Its size follows the normal picture unless adaptation is switched off.
class Button : public Widget {
public:
    // A button with a normal-state picture (empty for none); null when a named picture cannot
    // be loaded.
    static Button* create(const std::string& normalPicture = std::string());

    bool init() override;
    bool init(const std::string& normalPicture);

    // Loads the normal-state picture. False, keeping the old one, when it cannot be loaded.
    bool loadNormalPicture(const std::string& file);

    // Loads the pressed-state picture (empty clears it: the normal one is darkened instead).
    bool loadPressedPicture(const std::string& file);

    // The normal-state picture file.
    const std::string& normalPicture() const { return normalFile_; }

    // Whether loading the normal picture sets the button's size (default true).
    bool adaptsToPicture() const { return adapt_; }
    void setAdaptToPicture(bool adapt);

    // The label child "txt", or null when the button has none.
    TextWidget* titleText() const;

    // Sets the label, creating the child "txt" (centred, "Arial", the given size) when missing.
    void setTitleText(const std::string& text, float fontSize = 28.0f);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    Rect drawnRect() const override { return Rect(Vec2(), contentSize()); }

protected:
    Button() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& other) override;

private:
    Texture* normal_ = nullptr;
    Texture* pressed_ = nullptr;
    std::string normalFile_;
    std::string pressedFile_;
    bool adapt_ = true;
};

} // namespace engine
