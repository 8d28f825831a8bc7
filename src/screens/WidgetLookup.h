#pragma once

#include "services/i18n/I18nManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWidget.h"

#include <string>

// Small look-ups the screens share: a named child of a given kind, setting a named text, and a
// localised string. Each is null-safe, so a layout file missing a node shows less but never
// crashes.
namespace screens {

// The child called name of parent as a text widget; null when absent or of another kind.
inline engine::TextWidget* textNamed(const engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::TextWidget*>(parent->childByName(name)) : nullptr;
}

// The child called name of parent as a button; null when absent or of another kind.
inline engine::Button* buttonNamed(const engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::Button*>(parent->childByName(name)) : nullptr;
}

// Sets the text of parent's text child called name, when there is one.
inline void setTextOf(const engine::Node* parent, const char* name, const std::string& text) {
    if (engine::TextWidget* label = textNamed(parent, name))
        label->setText(text);
}

// The text for key in the player's language.
inline const std::string& localised(const char* key) {
    return i18n::I18nManager::getInstance()->getString(key);
}

} // namespace screens
