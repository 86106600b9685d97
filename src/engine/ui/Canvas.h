#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace Engine {

class GameObject;

/// The root of a screen-space UI: everything below its object with a RectTransform is
/// laid out in canvas units, a fixed reference screen of 1280 x 720 (origin bottom-left,
/// y up, the same space as the pointer's logical position) that is stretched onto the
/// output. Canvases draw after the cameras, lowest SortOrder first (equal orders: the
/// scene given first, then creation order); the pointer reaches the highest first.
/// A canvas below another canvas's object is a canvas of its own with its own order.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    /// Every canvas that exists, in creation order (main thread only): the UI finds its
    /// canvases here each frame instead of casting every component of the scenes.
    static const std::vector<Canvas*>& All();
    /// The canvas on `object` or nearest above it, as GetComponentInParent would find it,
    /// but matched from the few live canvases: cheap enough to ask every frame.
    static Canvas* Above(const GameObject& object);

    static constexpr float ReferenceWidth = 1280;
    static constexpr float ReferenceHeight = 720;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    /// The whole reference screen, in canvas units.
    static constexpr Rect ScreenRect() { return {0, 0, ReferenceWidth, ReferenceHeight}; }

private:
    int _sortOrder = 0;
};

} // namespace Engine
