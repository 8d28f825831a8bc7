#pragma once

namespace engine {

class Node;

// The layout pass: resolves the fractional sizes and positions of the widgets under a root
// against their parents' sizes, from the root down, then lets every widget lay out its own
// content (a list view arranges its items). Run it after giving the root its size.
class LayoutPass {
public:
    // Lays out every widget below root (root's own fractions are left alone: it is sized by
    // its caller).
    static void apply(Node* root);
};

} // namespace engine
