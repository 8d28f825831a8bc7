/*
 * Turns layout text into a live widget tree in two stages: the reader checks the text and yields
 * entries, then build walks those entries recursively and makes one widget for each. For an entry,
 * makeWidget picks the class and sets what is particular to it, applyCommon sets what the kinds
 * share, and the children are attached last. Fractional sizes and positions are only recorded
 * here, so the result needs a layout pass once the root has its size. A widget that cannot be made
 * turns the whole build into null, while a picture that fails to load is only reported.
 */
#include "engine/ui/LayoutLoader.h"

#include "engine/FileService.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutEntry.h"
#include "engine/ui/LayoutFileReader.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"

#include <cstdio>

namespace engine {

namespace {

void report(const std::string& source, const std::string& what) {
    std::fprintf(stderr, "layout: %s: %s\n", source.c_str(), what.c_str());
}

// c must point at four ints. The casts keep only the low eight bits, so 256 would turn into 0: the
// values must already lie within 0 to 255.
Rgba8 toRgba8(const int* c) {
    return Rgba8(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
                   static_cast<uint8_t>(c[3]));
}

// Any word other than "left" or "right", an empty one included, gives centred text.
TextAlign toAlign(const std::string& s) {
    return s == "left" ? TextAlign::Left : s == "right" ? TextAlign::Right : TextAlign::Center;
}

// A kind that matches none of the tests ends up as the plain container at the bottom. Null comes
// back only when a create call fails.
Widget* makeWidget(const LayoutEntry& e, const std::string& source) {
    if (e.kind == "image") {
        ImageWidget* image = ImageWidget::create();
        if (image && !e.picture.empty() && !image->loadPicture(e.picture))
            report(source, "picture \"" + e.picture + "\" of \"" + e.name + "\" cannot be loaded");
        // A size given in the entry takes precedence: with both hasSize and adaptToPicture set,
        // adapting stays off.
        if (image)
            image->setAdaptToPicture(e.adaptToPicture && !e.hasSize);
        return image;
    }
    if (e.kind == "text") {
        TextWidget* text = TextWidget::create(std::string(), e.font, e.fontSize);
        if (text) {
            text->setTextColor(toRgba8(e.textColor));
            text->setAlignment(toAlign(e.textAlign));
            text->setWrapWidth(e.wrapWidth);
            // The text goes in last because each setter before it refits the widget; this way only
            // this call measures the real text, with the wrap width already in force.
            text->setText(e.text);
        }
        return text;
    }
    if (e.kind == "button") {
        Button* button = Button::create();
        if (!button)
            return nullptr;
        if (!e.picture.empty() && !button->loadNormalPicture(e.picture))
            report(source, "picture \"" + e.picture + "\" of \"" + e.name + "\" cannot be loaded");
        if (!e.pressedPicture.empty() && !button->loadPressedPicture(e.pressedPicture))
            report(source, "picture \"" + e.pressedPicture + "\" of \"" + e.name + "\" cannot be loaded");
        button->setAdaptToPicture(e.adaptToPicture && !e.hasSize);
        return button;
    }
    if (e.kind == "listview") {
        ListView* list = ListView::create();
        if (list) {
            list->setItemMargin(e.itemMargin);
            list->setScrollBarEnabled(e.scrollBar);
        }
        return list;
    }
    LayoutWidget* layout = LayoutWidget::create();
    // Entry colours run from 0 to 255 and RgbaF from 0 to 1, so 51 becomes 0.2.
    if (layout)
        layout->setBackgroundColor(RgbaF(e.background[0] / 255.0f, e.background[1] / 255.0f,
                                           e.background[2] / 255.0f, e.background[3] / 255.0f));
    return layout;
}

void applyCommon(const LayoutEntry& e, Widget& w) {
    w.setName(e.name);
    w.setTag(e.tag);
    // Without an anchor in the entry the widget keeps the one its init gave it.
    if (e.hasAnchor)
        w.setAnchorPoint(Vec2(e.anchorX, e.anchorY));
    // Text is left out because a TextWidget takes its size from its text.
    if (e.hasSize && e.kind != "text") {
        // A fractional axis starts at 0 and waits for applyFractions. Width 0.5 as a fraction with
        // height 40 gives 0 by 40 now, and 100 by 40 after the pass under a parent 200 wide.
        w.setContentSize(Size(e.width.fraction ? 0.0f : e.width.value, e.height.fraction ? 0.0f : e.height.value));
        w.setSizeFraction(e.width.fraction, e.width.value, e.height.fraction, e.height.value);
    }
    if (e.hasPosition) {
        w.setPosition(e.x.fraction ? 0.0f : e.x.value, e.y.fraction ? 0.0f : e.y.value);
        w.setPositionFraction(e.x.fraction, e.x.value, e.y.fraction, e.y.value);
    }
    w.setScale(e.scaleX, e.scaleY);
    w.setRotation(e.rotation);
    w.setLocalZOrder(e.zOrder);
    w.setVisible(e.visible);
    // Clamped before the cast, which would otherwise wrap 300 round to 44.
    w.setOpacity(static_cast<uint8_t>(e.opacity < 0 ? 0 : e.opacity > 255 ? 255 : e.opacity));
    if (e.hasColor)
        w.setColor(Rgb8(static_cast<uint8_t>(e.color[0]), static_cast<uint8_t>(e.color[1]),
                           static_cast<uint8_t>(e.color[2])));
    w.setEnabled(e.enabled);
    const bool touchByDefault = e.kind == "button" || e.kind == "listview";
    // touchEnabled has three states: negative means the entry does not say and the kind decides, 1
    // is on, and other values are off.
    w.setTouchEnabled(e.touchEnabled < 0 ? touchByDefault : e.touchEnabled == 1);
    if (e.clipping || e.kind == "listview")
        w.setClippingEnabled(true);
}

// An entry is tested before its children, so the root itself can match and an ancestor wins over a
// descendant of the same name.
const LayoutEntry* entryNamed(const LayoutEntry& entry, const std::string& name) {
    if (entry.name == name)
        return &entry;
    for (const auto& child : entry.children)
        if (const LayoutEntry* found = entryNamed(*child, name))
            return found;
    return nullptr;
}

} // namespace

Widget* LayoutLoader::build(const LayoutEntry& e, const std::string& source) {
    Widget* w = makeWidget(e, source);
    if (!w)
        return nullptr;
    applyCommon(e, *w);
    ListView* list = dynamic_cast<ListView*>(w);
    // List items are gathered and handed over together, so that the list is laid out once instead
    // of after each item.
    std::vector<Widget*> items;
    for (const auto& childEntry : e.children) {
        Widget* child = build(*childEntry, source);
        // One child that cannot be made abandons the whole tree, not just its branch.
        if (!child)
            return nullptr;
        if (list)
            items.push_back(child);
        else
            w->addChild(child, child->localZOrder());
    }
    if (list)
        list->pushBackItems(items);
    if (Button* button = dynamic_cast<Button*>(w)) {
        // Asked after the children are attached; only a button that still has no title takes the
        // entry's text.
        if (!e.text.empty() && !button->titleText()) {
            button->setTitleText(e.text, e.fontSize);
            if (TextWidget* label = button->titleText())
                label->setTextColor(toRgba8(e.textColor));
        }
    }
    return w;
}

Widget* LayoutLoader::loadFromText(const std::string& text, const std::string& source) {
    std::string error;
    std::unique_ptr<LayoutEntry> root = LayoutFileReader::parse(text, error);
    if (!root) {
        report(source, error);
        return nullptr;
    }
    Widget* widget = build(*root, source);
    if (!widget) {
        report(source, "a widget could not be made");
        return nullptr;
    }
    // The root fills its parent from the lower-left corner unless the file says otherwise.
    if (!root->hasAnchor)
        widget->setAnchorPoint(Vec2(0.0f, 0.0f));
    return widget;
}

// The whole file is parsed but only the named subtree is built. Unlike loadFromText, this leaves
// the anchor alone, so the widget is placed as it would be inside the full tree.
Widget* LayoutLoader::loadEntry(const std::string& file, const std::string& name) {
    std::string text, error;
    if (!FileService::instance().readFile(file, text, kMaxFileSize)) {
        report(file, "file not found, unreadable or larger than 1 MB");
        return nullptr;
    }
    const std::unique_ptr<LayoutEntry> root = LayoutFileReader::parse(text, error);
    // entry points into the tree that root owns, so root must live until build returns.
    const LayoutEntry* entry = root ? entryNamed(*root, name) : nullptr;
    if (!entry) {
        report(file, root ? "no entry named \"" + name + "\"" : error);
        return nullptr;
    }
    return build(*entry, file);
}

Widget* LayoutLoader::load(const std::string& file) {
    std::string text;
    if (!FileService::instance().readFile(file, text, kMaxFileSize)) {
        report(file, "file not found, unreadable or larger than 1 MB");
        return nullptr;
    }
    return loadFromText(text, file);
}

} // namespace engine
