/*
 * Implements the scene graph: child ownership, entering and leaving the running scene, transforms,
 * and the records that let a frame redraw only what changed. Setters of drawn state report a
 * change before storing it: on a running node the first report marks the old place, and
 * collectChanges later marks the new one and clears the flag. Each report also raises the tree
 * versions up to the root, which tells treeBoxInParent when its cached box is out of date. Parents
 * retain their children, while the pointer back to the parent is not retained. Actions, schedules
 * and input listeners live in the Director's services, keyed by node.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One counter for all parents, raised at each insertion, so a child that is removed and added
// again goes behind its siblings of equal z-order.
uint64_t g_nextArrival = 0;

// Shares the key space of schedule(), so scheduling another function under this key would replace
// the per-frame update.
const char* const kUpdateKey = "engine.node.update";

// Cosine and sine of an angle in degrees, exactly 0 at the quarter turns so that an edge-on
// node has no area at all.
double cosDegrees(float degrees) {
    // In doubles the cosine of 90 degrees comes out near 6e-17 rather than 0; the threshold below
    // removes that remainder.
    const double v = std::cos(degrees * M_PI / 180.0);
    return std::fabs(v) < 1e-12 ? 0.0 : v;
}

double sinDegrees(float degrees) {
    const double v = std::sin(degrees * M_PI / 180.0);
    return std::fabs(v) < 1e-12 ? 0.0 : v;
}

uint8_t toByte(float v) {
    // Clamps before rounding, so the cast cannot wrap: 300 gives 255, -5 gives 0 and 127.5 gives
    // 128.
    return static_cast<uint8_t>(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v)));
}

// Keeps a copy of a child list alive while handlers run that may change the real one.
class RetainedNodes {
public:
    explicit RetainedNodes(const std::vector<Node*>& nodes) : nodes_(nodes) {
        for (Node* n : nodes_)
            n->retain();
    }
    ~RetainedNodes() {
        for (Node* n : nodes_)
            n->release();
    }
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};

} // namespace

Node* Node::create() {
    return createInitialised<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    if (pictureState_)
        pictureState_->release();
    Director* d = Director::instance();
    d->actions().discardActionsOfTarget(this);
    d->scheduler().unscheduleAll(this);
    d->input().removeListenersForNode(this);
    d->notifications().removeAllObservers(this);
    d->customEvents().removeListenersOf(this);
    // The list is emptied first, so nothing run by a child's release finds a half-released list
    // here. A child retained elsewhere outlives this node, hence the cleared parent pointer.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* c : children) {
        c->parent_ = nullptr;
        c->release();
    }
}

uint8_t Node::displayedOpacity() const {
    float v = opacity_;
    // Stops at the first ancestor that does not cascade, which also shuts out everything above it.
    // The product is rounded once at the end: 128 under a cascading parent of 128 gives 64.25, so
    // 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_)
        v *= p->opacity_ / 255.0f;
    return toByte(v);
}

Rgb8 Node::displayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r *= p->color_.r / 255.0f;
        g *= p->color_.g / 255.0f;
        b *= p->color_.b / 255.0f;
    }
    return {toByte(r), toByte(g), toByte(b)};
}

bool Node::isVisibleAndEnabledInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_ || !n->enabled_)
            return false;
    return true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_)
        return;
    notePlaceChange();
    localZ_ = z;
    if (parent_)
        parent_->childrenSorted_ = false;
}

void Node::sortChildren() const {
    // std::sort does not keep the order of equal elements, so the arrival number settles ties. The
    // child list itself is reordered, even through a const node, so an index taken before a sort
    // may then name another child.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

const std::vector<Node*>& Node::childrenInDrawOrder() const {
    if (!childrenSorted_)
        sortChildren();
    return children_;
}

// Expects a child that canAdopt has accepted. The child is linked, placed and counted before
// onEnter runs, so its handlers already see their parent and a valid world transform.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = ++g_nextArrival;
    children_.push_back(child);
    stalePicturesFrom(this);
    countTreeChangeFrom(this);
    childrenSorted_ = false;
    // Never drawn here before: only its new place is drawn.
    child->changed_ = true;
    if (running_) {
        // Off screen nothing changes: the subtree is marked when it joins the running tree.
        ScreenChanges::mark();
        child->onEnter();
        child->onEntryTransitionFinished();
    }
}

bool Node::addChild(Node* child) {
    return child && addChild(child, child->localZ_);
}

bool Node::canAdopt(const Node* child) const {
    if (!child || child->parent_ || child == this)
        return false;
    // Adopting an ancestor would close a loop, and the walks up the parent chain would never end.
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == child)
            return false;
    return true;
}

bool Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(child))
        return false;
    insertChild(child, localZOrder);
    return true;
}

bool Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child))
        return false;
    // Set only after the check, so a refused child keeps its old tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
    return true;
}

bool Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child))
        return false;
    child->name_ = name;
    insertChild(child, localZOrder);
    return true;
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Keeps the child alive through its exit and cleanup handlers, even if one of them removes it.
    // The release inside the block below undoes insertChild's retain; the last one undoes this.
    child->retain();
    if (running_) {
        // Must come before the child is unlinked, because its world transform is found through its
        // parents.
        child->markTreeArea(child->nodeToWorldTransform());
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The handlers above may have changed the list.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        stalePicturesFrom(this);
        countTreeChangeFrom(this);
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

bool Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return false;
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return false;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
    return true;
}

bool Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = childByTag(tag);
    return child && removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Exit and cleanup handlers may remove or move siblings, so the loop runs over a retained copy
    // and skips any child that has since left this node.
    RetainedNodes copy(children_);
    for (Node* c : copy.nodes())
        if (c->parent_ == this)
            removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

Node* Node::childByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name)
            return c;
    return nullptr;
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag)
            return c;
    return nullptr;
}

// With children at z -1, 0 and 2, the subtree at -1 comes first, then this node, then the subtrees
// at 0 and 2. The live list is walked, not a copy, so fn must not add, remove or reorder children.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    const auto& children = childrenInDrawOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZ_ < 0; ++i)
        children[i]->walkInDrawOrder(fn);
    fn(this);
    for (; i < children.size(); ++i)
        children[i]->walkInDrawOrder(fn);
}

void Node::setDrawnAsPicture(bool asPicture) {
    if (asPicture == drawnAsPicture_)
        return;
    noteChange();
    drawnAsPicture_ = asPicture;
    if (!asPicture)
        setPictureState(nullptr);
}

void Node::setPictureKey(const std::string& key) {
    if (key == pictureKey_)
        return;
    noteChange();
    pictureKey_ = key;
    // The texture of the old key is not this node's drawing any more.
    setPictureState(nullptr);
}

void Node::setPictureState(Object* state) {
    if (state == pictureState_)
        return;
    // The new state is retained before the old one is released, in case the old one holds the last
    // reference to it.
    if (state)
        state->retain();
    if (pictureState_)
        pictureState_->release();
    pictureState_ = state;
}

// Goes all the way to the root, since a picture node can lie inside the picture of another and
// both then show the change.
void Node::stalePicturesFrom(Node* node) {
    for (; node; node = node->parent_)
        if (node->drawnAsPicture_)
            ++node->pictureVersion_;
}

void Node::countTreeChangeFrom(Node* node) {
    for (; node; node = node->parent_)
        ++node->treeVersion_;
}

void Node::noteChange() {
    stalePicturesFrom(this);
    countTreeChangeFrom(this);
    recordScreenChange();
}

void Node::notePlaceChange() {
    // Starts at the parent because this node's own picture does not contain its placement. The
    // tree version still moves from this node up, as its box in the parent and its place on screen
    // do change.
    stalePicturesFrom(parent_);
    countTreeChangeFrom(this);
    recordScreenChange();
}

void Node::recordScreenChange() {
    if (!running_)
        return;
    // Only the first change since the last collection marks the old place. A node moved from x 10
    // to 20 and then 30 between frames marks its area at 10 here and at 30 in collectChanges; it
    // was never drawn at 20.
    if (!changed_) {
        changed_ = true;
        markTreeArea(nodeToWorldTransform());
    }
    ScreenChanges::mark();
}

void Node::markTreeArea(const AffineTransform& toWorld) const {
    // A hidden subtree covers nothing on screen. Hiding a node still marks its old area, because
    // the setter reports before the flag changes.
    if (!visible_)
        return;
    ScreenChanges::markArea(toWorld.applyToRect(drawnRect()));
    for (const Node* c : children_)
        c->markTreeArea(toWorld * c->nodeToParentTransform());
}

Rect Node::treeBoxInParent() const {
    // The stored version starts at the largest value and the tree version at 0, so the first call
    // computes the box. The node's own placement moves the version too, so the box can be kept in
    // the parent's space.
    if (treeBoxVersion_ == treeVersion_)
        return treeBox_;
    Rect box;
    if (visible_) {
        box = drawnRect();
        // Empty rectangles are left out of the union, which could otherwise stretch the box to
        // wherever they lie.
        bool any = !box.isEmpty();
        for (const Node* c : children_) {
            const Rect inner = c->treeBoxInParent();
            if (inner.isEmpty())
                continue;
            box = any ? box.unionWith(inner) : inner;
            any = true;
        }
        box = any ? nodeToParentTransform().applyToRect(box) : Rect();
    }
    treeBox_ = box;
    treeBoxVersion_ = treeVersion_;
    return box;
}

// Marks the places that nodes take in the coming frame; the places they left were marked when the
// change was reported. A changed node passes its state down as below, since its move or fade can
// alter its whole subtree.
void Node::collectChanges(const AffineTransform& parentToWorld, bool below, bool inLayerOver) {
    if (!visible_)
        return;
    // Every change below a node moves its tree version, so a subtree that has not moved since
    // it was last collected holds no marks: the walk passes it by.
    const bool changed = below || changed_;
    if (!changed && treeVersion_ == collectedVersion_)
        return;
    collectedVersion_ = treeVersion_;
    changed_ = false;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    const ColorLayer* layer = inLayerOver ? nullptr : asColorLayer();
    // The layer counts as over for its own area as well as for its children's.
    const bool over = inLayerOver || (layer && layer->dimsAllOf(Director::instance()->visibleRect(), toWorld));
    if (changed)
        ScreenChanges::markArea(toWorld.applyToRect(drawnRect()), over);
    for (Node* c : children_)
        c->collectChanges(toWorld, changed, over);
}

void Node::onEnter() {
    // Set before the children enter, so a child added by a handler meanwhile enters through
    // insertChild; the running check in the loop then keeps it from entering twice.
    running_ = true;
    Director* d = Director::instance();
    d->actions().resumeTarget(this);
    d->scheduler().resumeTarget(this);
    RetainedNodes copy(children_);
    for (Node* c : copy.nodes())
        if (c->parent_ == this && !c->running_)
            c->onEnter();
}

void Node::onEntryTransitionFinished() {
    RetainedNodes copy(children_);
    for (Node* c : copy.nodes())
        if (c->parent_ == this)
            c->onEntryTransitionFinished();
}

void Node::onExit() {
    {
        // The children exit first, while this node still counts as running, the reverse of
        // onEnter.
        RetainedNodes copy(children_);
        for (Node* c : copy.nodes())
            if (c->parent_ == this && c->running_)
                c->onExit();
    }
    running_ = false;
    Director* d = Director::instance();
    d->actions().pauseTarget(this);
    d->scheduler().pauseTarget(this);
}

// Removes less than the destructor does: observers and custom-event listeners stay, so a node that
// is added again still has them.
void Node::cleanup() {
    Director* d = Director::instance();
    d->actions().removeAllActionsOf(this);
    d->scheduler().unscheduleAll(this);
    d->input().removeListenersForNode(this);
    RetainedNodes copy(children_);
    for (Node* c : copy.nodes())
        c->cleanup();
}

Action* Node::runAction(Action* action) {
    // The last argument holds the action back on a node that is not running; onEnter resumes it.
    // The scheduling calls below do the same.
    return Director::instance()->actions().addAction(action, this, !running_) ? action : nullptr;
}

void Node::stopAllActions() {
    Director::instance()->actions().removeAllActionsOf(this);
}

void Node::stopAction(Action* action) {
    // The target check keeps this node from stopping an action that runs on another.
    if (action && action->target() == this)
        Director::instance()->actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance()->actions().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance()->actions().actionByTag(tag, this);
}

size_t Node::runningActionCount() const {
    return Director::instance()->actions().runningActionCount(this);
}

void Node::scheduleUpdate() {
    Director::instance()->scheduler().schedule(
        this, kUpdateKey, [this](float dt) { update(dt); }, 0.0f, !running_);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    Director::instance()->scheduler().schedule(this, key, fn, interval, !running_);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    Director::instance()->scheduler().scheduleOnce(this, key, fn, delay, !running_);
}

void Node::unschedule(const std::string& key) {
    Director::instance()->scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance()->scheduler().isScheduled(this, key);
}

void Node::unscheduleAll() {
    Director::instance()->scheduler().unscheduleAll(this);
}

AffineTransform Node::nodeToParentTransform() const {
    AffineTransform m = AffineTransform::scaling(scaleX_, scaleY_);
    if (rotationX_ != 0.0f || rotationY_ != 0.0f) {
        // Rotate about x, then about y, and drop depth: an orthographic view of the tilt.
        AffineTransform tilt;
        // A turn of 60 degrees about y gives a = 0.5, so a 100 wide node looks 50 wide. When both
        // angles are set, c carries the depth gained from the x rotation sideways into x.
        tilt.a = static_cast<float>(cosDegrees(rotationY_));
        tilt.b = 0.0f;
        tilt.c = static_cast<float>(sinDegrees(rotationX_) * sinDegrees(rotationY_));
        tilt.d = static_cast<float>(cosDegrees(rotationX_));
        m = tilt * m;
    }
    // With zAngle 60, k is -0.5: an xAngle of 0 halves the width and leaves the height, and an
    // xAngle of 90 does the opposite.
    if (orbit_.zAngle != 0.0f) {
        // Squash by cos(zAngle) along the in-plane direction the camera swung towards.
        const double k = cosDegrees(orbit_.zAngle) - 1.0;
        const double ux = cosDegrees(orbit_.xAngle), uy = sinDegrees(orbit_.xAngle);
        AffineTransform view;
        view.a = static_cast<float>(1.0 + k * ux * ux);
        view.b = static_cast<float>(k * ux * uy);
        view.c = view.b;
        view.d = static_cast<float>(1.0 + k * uy * uy);
        m = view * m;
    }
    if (rotation_ != 0.0f)
        m = AffineTransform::rotation(rotation_) * m;
    // Found last, from the finished scale and turns, so that the anchor lands exactly on the
    // position. A 100 x 40 node with anchor (0.5, 0.5), scale 2 and position (200, 100) has offset
    // (100, 40), so its origin goes to (100, 60).
    const Vec2 anchorOffset = m.applyToVector(anchorInPoints());
    m.tx = position_.x - anchorOffset.x;
    m.ty = position_.y - anchorOffset.y;
    return m;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform m = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last. Nothing is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->nodeToParentTransform() * m;
    return m;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    // Uses the content size, not drawnRect, so drawing outside the content and the children are
    // not covered.
    return nodeToParentTransform().applyToRect(Rect(Vec2(), size_));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // The point is taken into the node's space, so a turned node is tested against its real
    // rectangle, not the box around it.
    return Rect(Vec2(), size_).containsPoint(convertToNodeSpace(worldPoint));
}

} // namespace engine
