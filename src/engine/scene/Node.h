#pragma once

#include "engine/base/Rgb8.h"
#include "engine/base/Factory.h"
#include "engine/base/Object.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/OrbitView.h"
#include "engine/scene/ScreenChanges.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ClipArea;
class ColorLayer;
class Renderer;

// An element of the scene graph: a placed, sized, scaled and rotated box with an opacity and a
// colour that (unless switched off) cascade to its children, a name and a tag, and ordered children that it retains.
// It runs timed actions and scheduled functions while it is part of the running scene.
//
// Geometry: y grows upwards. A point p of the node's own space (origin at the lower-left corner
// of its content) reaches the parent's space through, applied in this order: moving the anchor
// point (anchor * content size) to the origin, the scale, the x and y rotation angles and the
// orbit view (both projected orthographically, see nodeToParentTransform), the in-plane rotation
// (degrees, counter-clockwise), and the move to the position.
class Node : public Object {
public:
    // The tag of a node that was given none.
    static constexpr int kNoTag = -1;

    // A new empty node, owned by the autorelease pool; null when it cannot be made.
    static Node* create();

    // Initialises a node made with new; true on success. Subclasses extend it.
    virtual bool init();

    // Discards the node's actions, schedules, input listeners, custom-event listeners and
    // observers, and releases its children.
    ~Node() override;

    // ----- placement -----

    // Position of the anchor point in the parent's space (default (0, 0)).
    const Vec2& position() const { return position_; }
    void setPosition(const Vec2& p) { setPlaced(position_, p); }
    void setPosition(float x, float y) { setPlaced(position_, Vec2(x, y)); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPlaced(position_.x, x); }
    void setPositionY(float y) { setPlaced(position_.y, y); }

    // The anchor point as a fraction of the content size (default (0, 0), the lower-left corner).
    const Vec2& anchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a) { setPlaced(anchor_, a); }

    // The anchor point in the node's own space: anchor * content size.
    Vec2 anchorInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }

    // The size of the node's own content (default 0 x 0).
    const Size& contentSize() const { return size_; }
    virtual void setContentSize(const Size& s) { setDrawn(size_, s); }

    // Scale along x and y (default 1). scale() reads the x scale.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        setPlaced(scaleX_, sx);
        setPlaced(scaleY_, sy);
    }
    void setScaleX(float s) { setPlaced(scaleX_, s); }
    void setScaleY(float s) { setPlaced(scaleY_, s); }

    // In-plane rotation in degrees, counter-clockwise (default 0).
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { setPlaced(rotation_, degrees); }

    // Rotation about the node's x axis (tips the top away) and about its y axis (turns it like
    // a page), in degrees (default 0). Projected orthographically: cos of the angle squashes the
    // node along the other axis.
    float rotationX() const { return rotationX_; }
    float rotationY() const { return rotationY_; }
    void setRotationX(float degrees) { setPlaced(rotationX_, degrees); }
    void setRotationY(float degrees) { setPlaced(rotationY_, degrees); }

    // The orbit camera's view of this node (default face-on, radius 1).
    const OrbitView& orbitView() const { return orbit_; }
    void setOrbitView(const OrbitView& v) { setPlaced(orbit_, v); }

    // ----- appearance -----

    // The node's own opacity, 0-255 (default 255).
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { setDrawn(opacity_, o); }

    // The opacity the node is drawn with: its own, times the displayed opacity of its parent
    // (/ 255) when the parent cascades its opacity.
    uint8_t displayedOpacity() const;

    // Whether the node's opacity reaches its children (default true; a colour layer's fill does
    // not cascade by default).
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled) { setDrawn(cascadeOpacity_, enabled); }

    // The node's own colour (default white).
    const Rgb8& color() const { return color_; }
    virtual void setColor(const Rgb8& c) { setDrawn(color_, c); }

    // The colour the node is drawn with: its own, multiplied by the displayed colour of its
    // parent when the parent cascades its colour.
    Rgb8 displayedColor() const;

    // Whether the node's colour tints its children (default true; not for a colour layer).
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled) { setDrawn(cascadeColor_, enabled); }

    // Whether the node and its children are drawn and may take touches (default true).
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { setPlaced(visible_, v); }

    // Whether the node and its children accept input (default true); the input dispatcher offers
    // no touch to a listener under a disabled node.
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }

    // Whether this node and every ancestor are visible and enabled.
    bool isVisibleAndEnabledInTree() const;

    // An integer label for lookups (default kNoTag).
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // A name for lookups (default empty).
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    // ----- children -----

    // Order among siblings: lower values are drawn first; equal values keep the order in which
    // the children were added (default 0).
    int localZOrder() const { return localZ_; }
    void setLocalZOrder(int z);

    // The parent, or null.
    Node* parent() const { return parent_; }

    // The children, in no particular order.
    const std::vector<Node*>& children() const { return children_; }

    // The children in drawing order: by local z-order, equal values in insertion order.
    // Children with a negative z-order are drawn before their parent, the others after it.
    const std::vector<Node*>& childrenInDrawOrder() const;

    // Adds a child (retained), optionally setting its z-order and its tag or name. When this node
    // is running the child enters at once. Refuses (false) a null child, a child that already
    // has a parent, and this node or any of its ancestors.
    bool addChild(Node* child);
    bool addChild(Node* child, int localZOrder);
    bool addChild(Node* child, int localZOrder, int tag);
    bool addChild(Node* child, int localZOrder, const std::string& name);

    // Removes a child (it exits first when running) and releases it. With cleanup (the default)
    // its actions, scheduled functions and input listeners, and those of its descendants, are
    // removed too. False when child is not a child of this node.
    bool removeChild(Node* child, bool cleanup = true);

    // Removes the first child with the tag; false when there is none.
    bool removeChildByTag(int tag, bool cleanup = true);

    // Removes every child.
    void removeAllChildren(bool cleanup = true);

    // Removes this node from its parent, if any.
    void removeFromParent(bool cleanup = true);

    // The first direct child (one level only) with the name, or null.
    Node* childByName(const std::string& name) const;

    // The first direct child with the tag, or null.
    Node* childByTag(int tag) const;

    // Calls fn on this node and every descendant in drawing order (see childrenInDrawOrder).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

    // ----- lifecycle -----

    // Whether the node is part of the running scene.
    bool isRunning() const { return running_; }

    // Called when the node becomes part of the running scene; resumes its actions and schedules
    // and then enters the children. Overrides must call the base.
    virtual void onEnter();

    // Called after onEnter once the scene's entry (and any transition) is over: on the whole tree
    // when a scene starts running, and on a child added to a running parent. Overrides must call
    // the base, which forwards to the children.
    virtual void onEntryTransitionFinished();

    // Called when the node leaves the running scene; exits the children and pauses its actions
    // and schedules. Overrides must call the base.
    virtual void onExit();

    // Stops the node's actions and scheduled functions and removes its input listeners, and does
    // the same for every descendant.
    virtual void cleanup();

    // ----- actions -----

    // Runs a timed action on this node and returns it; it starts at once (capturing its start
    // values) and advances with the next frame step. Actions do not advance while the node is
    // not running. Returns null, doing nothing, for a null action or one already running.
    Action* runAction(Action* action);

    // Stops (with their stop hooks) every action running on this node.
    void stopAllActions();

    // Stops one action of this node.
    void stopAction(Action* action);

    // Stops the first action with the tag.
    void stopActionByTag(int tag);

    // The first running action with the tag, or null.
    Action* actionByTag(int tag) const;

    // The number of actions running on this node.
    size_t runningActionCount() const;

    // ----- scheduling -----

    // Calls update(dt) every frame step from the next one on.
    void scheduleUpdate();

    // Stops calling update.
    void unscheduleUpdate();

    // The per-frame step of scheduleUpdate; does nothing in the base.
    virtual void update(float /*dt*/) {}

    // Calls fn every interval seconds (every frame step when interval is 0), under key; see
    // Scheduler::schedule for the timing. A function already under the key is replaced.
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);

    // Calls fn once, delay seconds from now, under key.
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);

    // Stops the function under key.
    void unschedule(const std::string& key);

    // Whether a function is scheduled under key.
    bool isScheduled(const std::string& key) const;

    // Stops every function scheduled for this node, the update included.
    void unscheduleAll();

    // ----- coordinates -----

    // The map from this node's space to its parent's (see the class comment for the order).
    AffineTransform nodeToParentTransform() const;

    // The map from this node's space to the world (the space of the root of its tree).
    AffineTransform nodeToWorldTransform() const;

    // The map from world space to this node's space; NaN components when it is singular.
    AffineTransform worldToNodeTransform() const;

    // A world point in this node's space; (NaN, NaN) when the node is flattened (scale 0,
    // edge-on), so that no hit test passes.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;

    // A point of this node's space in world space.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // The box around the node's content, in the parent's space.
    Rect boundingBox() const;

    // Whether a world point falls inside the node's content rectangle.
    bool hitTest(const Vec2& worldPoint) const;

    // ----- drawing -----

    // Draws the node's own content (not its children) with the given node-to-world transform.
    // Does nothing in the base; drawable nodes override it.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*toWorld*/) {}

    // The rectangle of the node's own space that its own drawing covers (not its children's):
    // none in the base, which draws nothing; drawable nodes give their content rectangle, or
    // more where they draw outside it (shapes, particles, text larger than its box).
    virtual Rect drawnRect() const { return Rect(); }

    // The rectangle of the node's own space that its own drawing paints fully opaque, hiding
    // whatever was drawn there before it: none in the base (most drawing lets something show
    // through at its edges or where it is faded).
    virtual Rect opaqueRect() const { return Rect(); }
    // The rectangle opaqueRect would give with the node and its ancestors at full opacity: what
    // it hides once a fade in ends, or hid before a fade out began.
    virtual Rect opaqueRectUnfaded() const { return opaqueRect(); }

    // The node as a clip area when it is one, else null; the node as a solid-colour layer when
    // it is one, else null. The scene drawer asks every node it draws both at every frame,
    // which these answer faster than a cast.
    virtual const ClipArea* asClipArea() const { return nullptr; }
    virtual const ColorLayer* asColorLayer() const { return nullptr; }

    // Whether the node and its children are drawn as one picture of their own, made when
    // their drawing changes and shown placed, turned and scaled as the node is (default
    // false): for a subtree that costs more to draw than to copy and rarely changes inside,
    // such as a playing card. A change of the node's own position, anchor, scale, rotations,
    // orbit view, z-order or visibility keeps the picture; any other change to the node or
    // below it makes the picture again at the next frame that shows it.
    bool isDrawnAsPicture() const { return drawnAsPicture_; }
    void setDrawnAsPicture(bool asPicture);

    // The name of what the node draws, for nodes that draw the same thing in many places (the
    // back of every card): the pictures of nodes of one key that stand on the same fraction of
    // a pixel share one texture, drawn once for all of them. The key must change whenever what
    // they draw changes (name the style and the size in it); the node then lets go of its
    // picture, and a texture goes when no picture holds it. Empty (the default): a texture of
    // its own.
    const std::string& pictureKey() const { return pictureKey_; }
    void setPictureKey(const std::string& key);

    // For the renderer: what it keeps for the picture of a drawn-as-picture node (an engine
    // object, retained; null until the first frame draws the node, and dropped when the node
    // stops being drawn as a picture).
    Object* pictureState() const { return pictureState_; }
    void setPictureState(Object* state);

    // For the renderer: a count that moves whenever the picture must be made again.
    uint64_t pictureVersion() const { return pictureVersion_; }

    // Records that the node's look is about to change (call it before the change): the place
    // the node and its children were drawn in, and the place they are in at the next frame,
    // are drawn again, and the pictures of the node and its ancestors are made again. Setters
    // of drawn state call it; a node with drawing state of its own calls it too. The screen
    // records nothing for a node that is not on screen.
    void noteChange();

    // As noteChange, for a change of the node's own placement only (where it is drawn, not
    // what it draws): its own picture is kept, those of its ancestors are made again.
    void notePlaceChange();

    // Asks for the node's place to be drawn again at the next frame, with nothing changed (a
    // picture put off to a later frame); no picture is made again for it.
    void noteRedraw() {
        countTreeChangeFrom(this);
        recordScreenChange();
    }

    // A count that moves whenever the node or one below it changes what the screen shows
    // (drawn, placed, a child added or removed, a redraw asked for). Every change moves the
    // counts of all its ancestors by one, so the root's count less a subtree's is the number of
    // changes outside that subtree.
    uint64_t treeVersion() const { return treeVersion_; }

    // The box around what the node and its visible descendants draw (their drawn rectangles),
    // in the parent's space; empty when the node is hidden or nothing in it draws. Kept until
    // the tree version moves, so a frame that renews a small part of the screen passes by the
    // subtrees that lie wholly outside it without walking them.
    Rect treeBoxInParent() const;

    // For the frame being drawn: records with ScreenChanges the world places of the visible
    // nodes of this tree that were marked changed (every node under a changed one counts),
    // and clears their marks. parentToWorld places the parent; below: an ancestor changed;
    // inLayerOver: an ancestor is a see-through layer over the whole screen.
    void collectChanges(const AffineTransform& parentToWorld, bool below, bool inLayerOver = false);

protected:
    Node() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);

    // Sets a field that the drawing reads, recording a screen change when the value differs.
    template <class T>
    void setDrawn(T& field, const T& value) {
        if (field == value)
            return;
        noteChange();
        field = value;
    }

    // Sets a field of the node's placement (see notePlaceChange).
    template <class T>
    void setPlaced(T& field, const T& value) {
        if (field == value)
            return;
        notePlaceChange();
        field = value;
    }

private:
    void sortChildren() const;
    // Whether child may be added here: not null, without a parent, neither this node nor one
    // of its ancestors.
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    // Records the world places of this node and its visible descendants, placed by toWorld.
    void markTreeArea(const AffineTransform& toWorld) const;
    // Records the screen change of noteChange and notePlaceChange.
    void recordScreenChange();
    // Makes the pictures of node and its ancestors be made again.
    static void stalePicturesFrom(Node* node);
    // Counts a change in the tree versions of node and its ancestors.
    static void countTreeChangeFrom(Node* node);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    OrbitView orbit_;
    uint8_t opacity_ = 255;
    Rgb8 color_;
    bool visible_ = true;
    bool enabled_ = true;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    bool running_ = false;
    // Changed since the last drawn frame, with the place it was drawn in already recorded.
    bool changed_ = false;
    bool drawnAsPicture_ = false;
    std::string pictureKey_;
    Object* pictureState_ = nullptr;
    uint64_t pictureVersion_ = 0;
    uint64_t treeVersion_ = 0;
    // The tree version when the frame's walk last took this subtree's changes.
    uint64_t collectedVersion_ = ~uint64_t{0};
    // treeBoxInParent and the tree version it was found at.
    mutable Rect treeBox_;
    mutable uint64_t treeBoxVersion_ = ~uint64_t{0};
    int tag_ = kNoTag;
    std::string name_;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
};

} // namespace engine
