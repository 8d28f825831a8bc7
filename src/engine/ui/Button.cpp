/*
 * Draws a touchable picture that changes its look while highlighted, and keeps its caption in a
 * child widget found by name. Loading fetches a texture from TextureCache, and only once that has
 * succeeded are the member, the file name and perhaps the size updated, so these stay in step.
 * Drawing then chooses between the two textures and, where there is no pressed one, a darker tint.
 */
#include "engine/ui/Button.h"

#include "engine/base/Factory.h"
#include "engine/nodes/DrawColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/TextWidget.h"

namespace engine {

Button* Button::create(const std::string& normalPicture) {
    return createInitialised<Button>(normalPicture);
}

bool Button::init() {
    return init(std::string());
}

bool Button::init(const std::string& normalPicture) {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return normalPicture.empty() || loadNormalPicture(normalPicture);
}

bool Button::loadNormalPicture(const std::string& file) {
    Texture* loaded = TextureCache::instance().load(file);
    // Leaving here, before any member is touched, is what keeps the old picture, name and size
    // after a failed load.
    if (!loaded)
        return false;
    setDrawn(normal_, loaded);
    normalFile_ = file;
    if (adapt_)
        setContentSize(Size(static_cast<float>(normal_->width()), static_cast<float>(normal_->height())));
    return true;
}

bool Button::loadPressedPicture(const std::string& file) {
    if (file.empty()) {
        setDrawn(pressed_, static_cast<Texture*>(nullptr));
        pressedFile_.clear();
        return true;
    }
    Texture* loaded = TextureCache::instance().load(file);
    if (!loaded)
        return false;
    setDrawn(pressed_, loaded);
    pressedFile_ = file;
    return true;
}

void Button::setAdaptToPicture(bool adapt) {
    adapt_ = adapt;
    if (adapt_ && normal_)
        setContentSize(Size(static_cast<float>(normal_->width()), static_cast<float>(normal_->height())));
}

TextWidget* Button::titleText() const {
    return dynamic_cast<TextWidget*>(childByName("txt"));
}

void Button::setTitleText(const std::string& text, float fontSize) {
    TextWidget* label = titleText();
    if (!label) {
        // The font size matters only on this path; a label that already exists keeps its own.
        label = TextWidget::create(text, "Arial", fontSize);
        if (!label)
            return;
        label->setName("txt");
        label->setPositionFraction(true, 0.5f, true, 0.5f);
        // The centre is also worked out from the present size: a 200 x 80 button puts its label at
        // 100, 40.
        label->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
        addChild(label);
        return;
    }
    label->setText(text);
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copyPropertiesFrom(const Widget& other) {
    if (const Button* b = dynamic_cast<const Button*>(&other)) {
        setDrawn(normal_, b->normal_);
        setDrawn(pressed_, b->pressed_);
        normalFile_ = b->normalFile_;
        pressedFile_ = b->pressedFile_;
        // The flag is copied without resizing anything here, unlike in setAdaptToPicture.
        adapt_ = b->adapt_;
    }
    Widget::copyPropertiesFrom(other);
}

void Button::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Texture* picture = isHighlighted() && pressed_ ? pressed_ : normal_;
    if (!picture)
        return;
    RgbaF modulate = DrawColor::of(*this);
    if (isHighlighted() && !pressed_)
        modulate = DrawColor::multiply(modulate, RgbaF(0.8f, 0.8f, 0.8f, 1.0f));
    renderer.drawTexture(*picture, toWorld, contentSize().width, contentSize().height, modulate);
}

} // namespace engine
