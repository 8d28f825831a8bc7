#pragma once

#include "engine/ui/TouchEventType.h"
#include "screens/BaseView.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Node;
class Object;
class TextWidget;
class Widget;
}

// The game's one modal dialog: a title, a message and one button or a negative-positive pair,
// each with a call-back; it pops open when shown and removes itself when a button is released.
class AlertView : public BaseView {
public:
    // The function a button runs; it receives the alert.
    using Callback = std::function<void(engine::Object*)>;

    // The layout file the alert is built from.
    static constexpr const char* kLayoutFile = "AlertView.csb";

    // The tag of an alert shown with showOne, by which a later showOne finds it.
    static constexpr int kSingleAlertTag = -100;

    // A new alert with the default title and no buttons configured; null when it cannot be
    // made.
    static AlertView* create();

    // Configures the positive button: its label (on the single button and on the positive one
    // of the pair) and its call-back, replacing an earlier one. Returns the alert.
    AlertView* setPositiveButton(std::string label, const Callback& callback);

    // Configures the negative button: its label and call-back. Returns the alert.
    AlertView* setNegativeButton(std::string label, const Callback& callback);

    // Sets the message and, when title is not empty, the title; shows the pair of buttons when
    // both were configured, otherwise the single one; and adds the alert to parent, or to the
    // running scene when parent is null. The flag has no effect. An alert whose layout could
    // not be loaded has no buttons to close it and is not shown.
    void show(const std::string& message, const std::string& title, bool flag = false,
              engine::Node* parent = nullptr);

    // As show, after removing any alert shown with showOne on the same parent (or the running
    // scene), so that at most one such alert is on the screen.
    void showOne(const std::string& message, const std::string& title, bool flag = false,
                 engine::Node* parent = nullptr);

    // Lets the alert be typed into: handler sees every key pressed while the alert is on top
    // (Escape excepted, which closes it) and returns whether it took the key.
    void setKeyHandler(std::function<bool(engine::KeyCode)> handler) { keyHandler_ = std::move(handler); }
    bool onTypedKey(engine::KeyCode key) override { return keyHandler_ && key != engine::KeyCode::Back && keyHandler_(key); }

    // Whether dismiss removes the alert (default true).
    void setCanCancel(bool canCancel) { canCancel_ = canCancel; }

    // Removes the alert from its parent when it can be cancelled; otherwise does nothing.
    void dismiss() override;

    // The touch handler of both positive buttons: on a release on the button, runs the
    // positive call-back (when set) with the alert, then dismisses. Other stages do nothing.
    void onPositive(engine::Object* sender, engine::TouchEventType type);

    // The touch handler of the negative button, likewise with the negative call-back.
    void onNegative(engine::Object* sender, engine::TouchEventType type);

    // Builds the alert from its layout file and starts the pop-up; false when the file cannot
    // be loaded.
    bool initUI() override;

    // The widgets of the layout (null when it could not be loaded), for the screens that
    // show the alert and for tests.
    engine::TextWidget* titleText() const { return titleText_; }
    engine::TextWidget* messageText() const { return messageText_; }
    engine::Button* singlePositiveButton() const { return singlePositive_; }
    engine::Button* negativeButton() const { return negative_; }
    engine::Button* positiveButton() const { return positive_; }

private:
    AlertView() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

    static void setButtonLabel(engine::Button* button, const std::string& label);
    void runCallback(const Callback& callback, engine::TouchEventType type);

    bool positiveSet_ = false;
    bool negativeSet_ = false;
    Callback positiveCallback_;
    Callback negativeCallback_;
    engine::TextWidget* titleText_ = nullptr;
    engine::TextWidget* messageText_ = nullptr;
    engine::Button* singlePositive_ = nullptr;
    engine::Button* negative_ = nullptr;
    engine::Button* positive_ = nullptr;
    bool canCancel_ = true;
    std::function<bool(engine::KeyCode)> keyHandler_;
};
