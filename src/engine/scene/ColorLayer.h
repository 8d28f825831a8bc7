#pragma once

#include "engine/base/Rgba8.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer that fills its content rectangle with one colour: the node's colour and opacity. The
// fill does not cascade to the children by default (a dimmed backdrop keeps its dialog opaque);
// switch cascading on to fade the layer with its contents.
class ColorLayer : public Layer {
public:
    // A layer of the visible area's size filled with colour.
    static ColorLayer* create(const Rgba8& colour);

    // A layer of width x height filled with colour.
    static ColorLayer* create(const Rgba8& colour, float width, float height);

    // Initialises with the visible area's size; subclasses extend it.
    virtual bool initColored(const Rgba8& colour);

    const ColorLayer* asColorLayer() const override { return this; }

    // Initialises with a given size.
    virtual bool initColored(const Rgba8& colour, float width, float height);

    // The fill colour: the node's own colour and opacity.
    Rgba8 fillColor() const;

    // The colour the fill is drawn with: displayed colour and opacity.
    Rgba8 displayedFillColor() const;

    // Initialises as a transparent black layer of the visible area's size.
    bool init() override { return initColored(Rgba8(0, 0, 0, 0)); }

    // The content rectangle, which the fill covers.
    Rect drawnRect() const override { return Rect(Vec2(), contentSize()); }

    // Whether the layer, placed by toWorld, dims all of a world rectangle: its fill is
    // see-through (neither clear nor opaque), upright and covers the rectangle. What lies
    // under such a layer (a dialog's backdrop) shows through it wherever it is.
    bool dimsAllOf(const Rect& world, const AffineTransform& toWorld) const;

protected:
    ColorLayer() = default;
    template <class T, class... Args>
    friend T* createInitialised(Args&&... args);
};

} // namespace engine
