#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

/// Places a UI element inside its parent's rectangle (the nearest ancestor with a
/// RectTransform, or the whole canvas when there is none or a Canvas comes first).
/// Units are canvas units (see Canvas). Anchors are fractions 0..1 of the parent
/// rectangle; when min and max are equal the element has a fixed size (sizeDelta),
/// when they differ it stretches with the parent and sizeDelta is added to the span.
/// The pivot (0..1 of the element itself) is the point that sits at the anchors'
/// reference point plus anchoredPosition, and the point the object's transform scale
/// scales about; scale carries down to children. Rotation is not applied to UI.
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vector2 a) { _anchorMin = a; }
    void SetAnchorMax(Vector2 a) { _anchorMax = a; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 p) { _pivot = p; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 p) { _anchoredPosition = p; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s) { _sizeDelta = s; }

    /// The element's rectangle on the canvas (bottom-left corner and size), after
    /// its and its ancestors' scale. Never negative in size.
    Rect ScreenRect() const;
    /// The accumulated transform scale of this element and its UI ancestors.
    Vector2 ScreenScale() const;
    /// The parent rectangle this element lays out in.
    Rect ParentRect() const;

private:
    struct Layout {
        Rect rect;
        Vector2 scale;
    };
    Layout Compute() const;
    static Layout ParentLayout(const RectTransform& child);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
};

} // namespace Engine
