/*
 * Checks what a node derives from its place in the tree. Position, scale and rotation combine
 * along the chain of parents into world coordinates, opacity and colour multiply down the same
 * chain, and the local z order arranges siblings for drawing. Adding a node to the fixture's scene
 * sets its whole subtree running, which a logging node records call by call. Several tests leave
 * their nodes outside the scene because they need only the parent and child links.
 */
#include "EngineTest.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class NodeTest : public EngineTest {};

// The tolerance absorbs the rounding that rotation leaves in float coordinates.
void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

std::vector<std::string> namesInDrawOrder(Node* parent) {
    std::vector<std::string> names;
    for (Node* c : parent->childrenInDrawOrder())
        names.push_back(c->name());
    return names;
}

// A node that logs its lifecycle calls.
class LoggingNode : public Node {
public:
    // The log is set before the caller can add the node to a parent, so the lifecycle hooks do not
    // meet the null default. The vector is borrowed and must outlive the last of those calls.
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log) {
        LoggingNode* n = createInitialised<LoggingNode>();
        n->setName(name);
        n->log_ = log;
        return n;
    }
    // Logged before the base call, which passes the event on to the children, so the parent's line
    // comes first.
    void onEnter() override {
        log_->push_back(name() + ".enter");
        Node::onEnter();
    }
    // Logged after the base call, so the children's lines come first; the expected order in the
    // lifecycle test depends on this.
    void onEntryTransitionFinished() override {
        Node::onEntryTransitionFinished();
        log_->push_back(name() + ".entered");
    }
    void onExit() override {
        log_->push_back(name() + ".exit");
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

} // namespace

TEST_F(NodeTest, TransformsFollowAnchorScaleRotationAndPosition) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(90.0f);
    scene_->addChild(parent);

    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);

    // The child's centre sits at (10, 0) in the parent, which the parent scales by 2 and turns a
    // quarter counter-clockwise: (0, 20) from the parent's position.
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(100, 120));
    // The child's lower-left corner (-10, -5 from its centre) turns to (10, -20) times 2 ... in world.
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(110, 100));
    // Converting to world space and back must return the same point, also for points outside the
    // node's own area.
    for (const Vec2& p : {Vec2(0, 0), Vec2(3, 7), Vec2(-40, 12.5f)})
        expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    EXPECT_TRUE(child->hitTest(Vec2(100, 120)));
    // Hit tests take world points. (130, 120) is (30, 20) from the parent; turned back and halved
    // it is (10, -15), which is (10, -10) in the child and so below its lower edge. The point
    // accepted above is the child's centre.
    EXPECT_FALSE(child->hitTest(Vec2(130, 120)));

    // The box is in the parent's space, so the parent's scale and rotation do not count: the
    // centre at (10, 0) less half of 20 by 10 gives (0, -5), and the width stays 20.
    const Rect box = child->boundingBox();
    EXPECT_NEAR(box.minX(), 0, 1e-4);
    EXPECT_NEAR(box.minY(), -5, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
}

TEST_F(NodeTest, TiltAnglesAndOrbitViewSquashTheNode) {
    // A tilt shortens one side by the cosine of its angle: at 60 degrees 100 becomes 50 or 60
    // becomes 30, and at 90 degrees nothing is left. orbitX chooses the side for an orbit: 0
    // squashes the width, 90 the height.
    struct Case {
        const char* what;
        float rotationX, rotationY, orbitZ, orbitX;
        float width, height;
    } cases[] = {
        {"face-on", 0, 0, 0, 0, 100, 60},
        {"turned 60 about y", 0, 60, 0, 0, 50, 60},
        {"tipped 60 about x", 60, 0, 0, 0, 100, 30},
        {"orbit 60 towards x", 0, 0, 60, 0, 50, 60},
        {"orbit 60 towards y", 0, 0, 60, 90, 100, 30},
        {"orbit edge-on", 0, 0, -90, 0, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(Size(100, 60));
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(300, 400);
        n->setRotationX(c.rotationX);
        n->setRotationY(c.rotationY);
        n->setOrbitView({1.0f, c.orbitZ, c.orbitX});
        const Rect box = n->boundingBox();
        EXPECT_NEAR(box.size.width, c.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.height, 1e-3);
        // The anchor is the centre, so squashing must not move the middle away from the node's
        // position.
        EXPECT_NEAR(box.midX(), 300, 1e-3);
        EXPECT_NEAR(box.midY(), 400, 1e-3);
    }
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    Node* parent = Node::create();
    const std::pair<const char*, int> kids[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", -1}, {"e", 0}};
    for (const auto& [name, z] : kids) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
    }
    EXPECT_EQ(namesInDrawOrder(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    parent->childByName("a")->setLocalZOrder(-5);
    EXPECT_EQ(namesInDrawOrder(parent), (std::vector<std::string>{"a", "d", "b", "e", "c"}));
    // Back at z 0, "a" stands before "b" and "e" again because it was added first. Changing the z
    // order does not count as a new insertion.
    parent->childByName("a")->setLocalZOrder(0);
    EXPECT_EQ(namesInDrawOrder(parent), (std::vector<std::string>{"d", "a", "b", "e", "c"}));

    // The walk visits children with a negative z before the node itself and the others after it,
    // so "d" at -1 comes ahead of "parent".
    std::vector<std::string> walked;
    parent->setName("parent");
    parent->walkInDrawOrder([&](Node* n) { walked.push_back(n->name()); });
    EXPECT_EQ(walked, (std::vector<std::string>{"d", "parent", "a", "b", "e", "c"}));
}

TEST_F(NodeTest, LookupsByNameAreOneLevelAndByTagFindTheFirst) {
    Node* root = Node::create();
    Node* top = Node::create();
    Node* inner = Node::create();
    root->addChild(top, 0, std::string("top"));
    top->addChild(inner, 0, std::string("txt"));
    top->setTag(3);
    EXPECT_EQ(root->childByName("top"), top);
    EXPECT_EQ(root->childByName("txt"), nullptr);
    EXPECT_EQ(root->childByName("top")->childByName("txt"), inner);
    EXPECT_EQ(root->childByTag(3), top);
    EXPECT_EQ(root->childByTag(4), nullptr);
    // The result says whether a child was found, which is why the same call fails the second time.
    EXPECT_TRUE(root->removeChildByTag(3));
    EXPECT_EQ(root->children().size(), 0u);
    EXPECT_FALSE(root->removeChildByTag(3));
}

TEST_F(NodeTest, OpacityAndColourCascadeToChildren) {
    Node* panel = Node::create();
    Node* row = Node::create();
    Node* text = Node::create();
    panel->addChild(row);
    row->addChild(text);
    panel->setOpacity(128);
    row->setOpacity(255);
    text->setOpacity(128);
    // Displayed opacity is the node's own value times the parent's displayed value over 255: 128 *
    // 128 / 255 gives 64 for the text, while the row at 255 passes 128 on unchanged. The text's
    // own opacity() stays as it was set.
    EXPECT_EQ(panel->displayedOpacity(), 128);
    EXPECT_EQ(row->displayedOpacity(), 128);
    EXPECT_EQ(text->displayedOpacity(), 64);
    EXPECT_EQ(text->opacity(), 128);

    panel->setColor(Rgb8(255, 0, 128));
    text->setColor(Rgb8(128, 255, 255));
    // Colour multiplies in the same way for each channel: red 255 * 128, green 0 * 255 and blue
    // 128 * 255, each over 255, give (128, 0, 128).
    EXPECT_EQ(text->displayedColor(), Rgb8(128, 0, 128));
    panel->setOpacity(0);
    EXPECT_EQ(text->displayedOpacity(), 0);

    // A node that does not cascade cuts the chain for everything under it.
    row->setCascadeOpacityEnabled(false);
    // The flag governs what the row hands to its children, not what it receives: the row still
    // shows its parent's 0, while the text returns to its own 128.
    EXPECT_EQ(row->displayedOpacity(), 0);
    EXPECT_EQ(text->displayedOpacity(), 128);
}

TEST_F(NodeTest, AddChildRefusesCyclesAndSecondParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    EXPECT_TRUE(a->addChild(b));
    EXPECT_TRUE(b->addChild(c));
    // The refusals in turn: b already has a parent, a is an ancestor of c, a node cannot hold
    // itself, and null is no child. Further down, c is refused by an unrelated node because it
    // still belongs to b.
    EXPECT_FALSE(a->addChild(b));
    EXPECT_FALSE(c->addChild(a));
    EXPECT_FALSE(c->addChild(c));
    EXPECT_FALSE(a->addChild(nullptr));
    Node* other = Node::create();
    EXPECT_FALSE(other->addChild(c));
    EXPECT_EQ(c->parent(), b);
}

TEST_F(NodeTest, ARefusedAddLeavesTheChildsTagAndNameAlone) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->setTag(1);
    a->setName("root");
    ASSERT_TRUE(a->addChild(b));
    // The overloads that take a tag or a name must decide on the refusal before they store either,
    // or a failed add would still rename the node.
    EXPECT_FALSE(b->addChild(a, 0, 7));
    EXPECT_FALSE(b->addChild(a, 0, std::string("cycle")));
    EXPECT_FALSE(b->addChild(b, 0, 8));
    EXPECT_EQ(a->tag(), 1);
    EXPECT_EQ(a->name(), "root");
    EXPECT_EQ(b->tag(), Node::kNoTag);
}

TEST_F(NodeTest, EnterEntryAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    LoggingNode* parent = LoggingNode::create("p", &log);
    parent->addChild(LoggingNode::create("c", &log));
    // Nothing is logged while the pair is detached; joining a running scene is what triggers the
    // calls.
    EXPECT_TRUE(log.empty());
    scene_->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "c.entered", "p.entered"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->childByName("c")->isRunning());

    log.clear();
    // Removal gives up the scene's reference, so the test holds its own while it still queries the
    // parent and, through it, the child.
    parent->retain();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p.exit", "c.exit"}));
    EXPECT_FALSE(parent->childByName("c")->isRunning());
    parent->release();
}

TEST_F(NodeTest, ScenesAndLayersTakeTheVisibleSize) {
    // The expected width follows from the frame's proportions at a height of 1280: 1080 * 1280 /
    // 2340 is about 590.8, rounded to 591. The frame is set before the layers are created, as they
    // take their size from it.
    director()->setFrameSize(Size(1080, 2340));
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), Size(591, 1280));
    ColorLayer* shade = ColorLayer::create(Rgba8(0, 0, 0, 120));
    EXPECT_EQ(shade->contentSize(), Size(591, 1280));
    EXPECT_EQ(shade->fillColor(), Rgba8(0, 0, 0, 120));
    ColorLayer* small = ColorLayer::create(Rgba8(10, 20, 30, 255), 50, 40);
    EXPECT_EQ(small->contentSize(), Size(50, 40));
    // The backdrop's fill does not dim or tint the dialog on it, unless asked to.
    shade->addChild(small);
    EXPECT_EQ(small->displayedFillColor(), Rgba8(10, 20, 30, 255));
    shade->setCascadeOpacityEnabled(true);
    shade->setCascadeColorEnabled(true);
    // With both cascades on, the black fill turns the colour to 0 and its alpha of 120 replaces
    // the full 255.
    EXPECT_EQ(small->displayedFillColor(), Rgba8(0, 0, 0, 120));
}
