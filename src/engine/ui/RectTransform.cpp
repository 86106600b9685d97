/*
 * Works out where a UI element lies on the canvas from its anchors, pivot, offset and size.
 * Compute asks ParentLayout for the parent's rectangle and scale, which calls Compute on the
 * nearest ancestor element, so a query recurses up to the canvas. Nothing is cached: a moved
 * parent shows at the next query, and each query costs a walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {

RectTransform::Layout RectTransform::ParentLayout(const RectTransform& child) {
    for (const Transform* t = child.transform().Parent(); t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        // The canvas is tested first so that a RectTransform on the canvas object itself cannot
        // shrink the area its children lay out in.
        if (go.GetComponent<Canvas>())
            break;
        if (auto* rt = go.GetComponent<RectTransform>())
            return rt->Compute();
    }
    return {Canvas::ScreenRect(), {1, 1}};
}

RectTransform::Layout RectTransform::Compute() const {
    // A canvas's own rectangle is the screen, whatever its fields say.
    if (gameObject().GetComponent<Canvas>())
        return {Canvas::ScreenRect(), {1, 1}};
    Layout parent = ParentLayout(*this);
    Vector2 own = transform().LocalScale();
    const Rect& p = parent.rect;
    Vector2 aMin{p.x + _anchorMin.x * p.width, p.y + _anchorMin.y * p.height};
    Vector2 aMax{p.x + _anchorMax.x * p.width, p.y + _anchorMax.y * p.height};
    Vector2 span = aMax - aMin;
    // In an unscaled 800x600 parent at the origin, with default anchors, pivot and size and an
    // offset of (10, 0), the span is 0, the size 100x100, the pivot lands at (410, 300) and the
    // corner at (360, 250).
    Vector2 size{std::max(0.0f, span.x + _sizeDelta.x * parent.scale.x),
                 std::max(0.0f, span.y + _sizeDelta.y * parent.scale.y)};
    size = {size.x * std::fabs(own.x), size.y * std::fabs(own.y)};
    Vector2 pivotAt = aMin + Vector2::Scale(span, _pivot) + Vector2::Scale(_anchoredPosition, parent.scale);
    // The corner is taken from the size after the element's own scale, so the pivot stays put: at
    // scale 2 the example's corner moves to (310, 200).
    Vector2 corner = pivotAt - Vector2::Scale(size, _pivot);
    return {{corner.x, corner.y, size.x, size.y}, Vector2::Scale(parent.scale, own)};
}

Rect RectTransform::ScreenRect() const {
    return Compute().rect;
}
Vector2 RectTransform::ScreenScale() const {
    return Compute().scale;
}
Rect RectTransform::ParentRect() const {
    return ParentLayout(*this).rect;
}

ROACH_REGISTER_COMPONENT(RectTransform, [](RectTransform& t, FieldReader& r) {
    Vector2 min = r.Vec2("anchorMin", t.AnchorMin()), max = r.Vec2("anchorMax", t.AnchorMax());
    auto unit = [](Vector2 v) { return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; };
    if (!unit(min))
        r.Fail("anchorMin", "anchors are fractions of the parent rectangle, each 0..1");
    if (!unit(max))
        r.Fail("anchorMax", "anchors are fractions of the parent rectangle, each 0..1");
    if (min.x > max.x || min.y > max.y)
        r.Fail("anchorMax", "must not be left of or below anchorMin");
    t.SetAnchors(min, max);
    t.SetPivot(r.Vec2("pivot", t.Pivot()));
    t.SetAnchoredPosition(r.Vec2("anchoredPosition", t.AnchoredPosition()));
    t.SetSizeDelta(r.Vec2("sizeDelta", t.SizeDelta()));
});

} // namespace Engine
