#pragma once

#include "engine/nodes/TextContent.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

// A widget showing text in a named font, size and colour; its size follows its text.
class TextWidget : public Widget {
public:
    // A text widget ("Arial" resolves to Liberation Sans); null when it cannot be made.
    static TextWidget* create(const std::string& text = std::string(), const std::string& fontName = "Arial",
                              float fontSize = 24.0f);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    // The text shown; setting it resizes the widget.
    const std::string& text() const { return content_.text(); }
    void setText(const std::string& text);

    // The font name as given.
    const std::string& fontName() const { return content_.fontName(); }
    void setFontName(const std::string& name);

    // The font size in design units.
    float fontSize() const { return content_.fontSize(); }
    void setFontSize(float size);

    // The text colour (default opaque white); the widget's colour and opacity tint it further.
    const Rgba8& textColor() const { return content_.color(); }
    void setTextColor(const Rgba8& color) { content_.setColor(color); }

    // Line-breaking width in design units (0: one line except at newlines).
    float wrapWidth() const { return content_.wrapWidth(); }
    void setWrapWidth(float width);

    // How wrapped lines line up (default centred).
    TextAlign alignment() const { return content_.alignment(); }
    void setAlignment(TextAlign align);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The content rectangle, and the text where it reaches outside it.
    Rect drawnRect() const override;

protected:
    TextWidget() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
    Widget* createCloneInstance() const override;
    void copyPropertiesFrom(const Widget& other) override;

private:
    void fitSize() { setContentSize(content_.size()); }
    TextContent content_;
};

} // namespace engine
