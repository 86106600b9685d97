#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <SDL.h>

namespace Engine {

class Renderer;
class UiRenderer;

/// What a UI graphic needs to draw itself. Valid only during the draw call.
struct UiDrawContext {
    SDL_Renderer* device = nullptr;
    Renderer* renderer = nullptr; ///< device copies of art textures
    UiRenderer* ui = nullptr;     ///< device copies of label textures
    /// Output pixels per canvas unit on each axis.
    float scaleX = 1;
    float scaleY = 1;
    /// Output height in pixels (canvas y grows up, SDL's down).
    float screenHeight = 720;

    /// A canvas rectangle as an SDL rectangle in output pixels (origin top-left).
    SDL_FRect ToPixels(const Rect& r) const {
        return {r.x * scaleX, screenHeight - (r.y + r.height) * scaleY, r.width * scaleX, r.height * scaleY};
    }
};

/// Base of what a canvas draws (images, labels). Drawn in hierarchy order below its
/// canvas, later siblings over earlier ones. Its rectangle is its object's
/// RectTransform, or, without one, the rectangle of the nearest UI ancestor.
class Graphic : public Component {
public:
    /// Straight alpha, 0..1; multiplied by the canvas groups above it.
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// The colour's alpha alone (what fades change), 0..1.
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = Mathf::Clamp01(alpha); }
    /// Only raycast targets can take the pointer (and hide what is below from it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// Canvas units.
    Rect ScreenRect() const;
    /// `alpha` is the canvas groups' combined alpha.
    virtual void DrawUi(const UiDrawContext& context, const Rect& rect, float alpha) = 0;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    Color _color = Color::White();
    bool _raycastTarget;
};

} // namespace Engine
