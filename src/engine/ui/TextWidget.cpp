/*
 * Keeps the text and its style in content_ and makes the widget as large as that content. The
 * setters defined here change content_ and then call fitSize, so a size set from outside lasts
 * only until the next such change.
 */
#include "engine/ui/TextWidget.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"

namespace engine {

TextWidget* TextWidget::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createInitialised<TextWidget>(text, fontName, fontSize);
}

bool TextWidget::init() {
    return init(std::string(), "Arial", 24.0f);
}

bool TextWidget::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init())
        return false;
    content_.setOwner(this);
    content_.setFontName(fontName);
    content_.setFontSize(fontSize);
    // Goes to content_ directly, so that the size is fitted once, after font and text are both
    // set.
    content_.setText(text);
    fitSize();
    return true;
}

void TextWidget::setText(const std::string& text) {
    content_.setText(text);
    fitSize();
}

void TextWidget::setFontName(const std::string& name) {
    content_.setFontName(name);
    fitSize();
}

void TextWidget::setFontSize(float size) {
    content_.setFontSize(size);
    fitSize();
}

void TextWidget::setWrapWidth(float width) {
    content_.setWrapWidth(width);
    fitSize();
}

void TextWidget::setAlignment(TextAlign align) {
    content_.setAlignment(align);
    fitSize();
}

Widget* TextWidget::createCloneInstance() const {
    return TextWidget::create();
}

void TextWidget::copyPropertiesFrom(const Widget& other) {
    if (const TextWidget* t = dynamic_cast<const TextWidget*>(&other)) {
        noteChange();
        content_ = t->content_;
        // Set again after the assignment, so that the owner is this widget whatever the assignment
        // brought over.
        content_.setOwner(this);
    }
    // Runs last and copies the other widget's size, so no fitting is needed here.
    Widget::copyPropertiesFrom(other);
}

Rect TextWidget::drawnRect() const {
    return content_.drawnRect(contentSize().width, contentSize().height);
}

void TextWidget::draw(Renderer& renderer, const AffineTransform& toWorld) {
    content_.draw(renderer, toWorld, contentSize().width, contentSize().height, DrawColor::of(*this));
}

} // namespace engine
