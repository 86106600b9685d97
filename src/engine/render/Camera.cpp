/*
 * Converts between world units and logical screen pixels for an orthographic view, and loads the
 * camera's settings from content data. The setters reject bad sizes before storing them, which
 * keeps the divisions in the conversions away from zero. Both conversions pin the camera's
 * position to the centre of PixelRect and share one scale, taken from the viewport's height, so
 * each undoes the other.
 */
#include "engine/render/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

void Camera::SetOrthographicSize(float halfHeight) {
    // NaN fails the first test, while infinity passes it and needs the second.
    if (!(halfHeight > 0) || !std::isfinite(halfHeight))
        throw std::invalid_argument("Camera: orthographic size must be a positive number, got " +
                                    std::to_string(halfHeight));
    _orthographicSize = halfHeight;
}

void Camera::SetViewport(Rect r) {
    bool finite =
        std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
    if (!finite || !(r.width > 0) || !(r.height > 0))
        throw std::invalid_argument("Camera: viewport needs a positive width and height");
    _viewport = r;
}

void Camera::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Camera: screen size must be positive, got " + std::to_string(width) +
                                    "x" + std::to_string(height));
    _screenWidth = width;
    _screenHeight = height;
}

// On a 1280x720 screen the viewport {0.5, 0, 0.5, 1} gives {640, 0, 640, 720}.
Rect Camera::PixelRect() const {
    float w = static_cast<float>(_screenWidth), h = static_cast<float>(_screenHeight);
    return {_viewport.x * w, _viewport.y * h, _viewport.width * w, _viewport.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.width / r.height;
}

// With the default settings a unit is 720 / (2 * 5) = 72 pixels, so a point one unit right of the
// camera lands at (712, 360).
Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
    Rect r = PixelRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    return centre + (world - transform().Position()) * PixelsPerUnit();
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Rect r = PixelRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    return transform().Position() + (screen - centre) / PixelsPerUnit();
}

// The orthographic size fixes the height and the aspect sets the width: 16:9 at size 5 shows about
// 17.8 by 10 units.
Rect Camera::WorldView() const {
    Vector2 p = transform().Position();
    float halfW = _orthographicSize * Aspect();
    return {p.x - halfW, p.y - _orthographicSize, 2 * halfW, 2 * _orthographicSize};
}

} // namespace Engine

namespace Engine {

ROACH_REGISTER_COMPONENT(Camera, [](Camera& c, FieldReader& r) {
    c.SetOrthographicSize(r.Float("orthographicSize", c.OrthographicSize(), 0.001f));
    c.SetDepth(r.Float("depth", c.Depth()));
    if (r.Has("cullingLayers")) {
        // The list replaces the mask rather than adding to it: [0, 3] gives 9, and an empty list
        // leaves no layer drawn.
        std::uint32_t mask = 0;
        for (float layer : r.Floats("cullingLayers")) {
            // The range matters to the shift below, which is undefined for 32 or more.
            if (layer < 0 || layer > 31 || layer != std::floor(layer))
                r.Fail("cullingLayers", "layers are whole numbers 0..31, got " + std::to_string(layer));
            mask |= 1u << static_cast<int>(layer);
        }
        c.SetCullingMask(mask);
    }
    c.SetBackgroundColor(r.Colour("backgroundColor", c.BackgroundColor()));
    // The names must stay in the order of CameraClearFlags, because the result is cast straight to
    // it.
    c.SetClearFlags(static_cast<CameraClearFlags>(
        r.Enum("clearFlags", {"SolidColor", "Nothing"}, static_cast<int>(c.ClearFlags()))));
    if (r.Has("viewport")) {
        std::vector<float> v = r.Floats("viewport");
        // The count is tested first, since v[2] and v[3] exist only in a long enough list.
        if (v.size() != 4 || !(v[2] > 0) || !(v[3] > 0))
            r.Fail("viewport",
                   "expected [x, y, width, height] with a positive width and height (0..1 of the screen)");
        c.SetViewport({v[0], v[1], v[2], v[3]});
    }
});

} // namespace Engine
