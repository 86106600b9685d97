/*
 * Draws a picture or a flat rectangle in the look a button may impose on it. DrawUi asks
 * ShownColor and ShownSprite, and both look the button up afresh at each call, so a change of
 * button state needs no notice to the image. With art, PictureRect fits the rectangle and the
 * picture is drawn from a copy of exactly that pixel size, or stretched when there is none.
 * Without art, the whole rectangle is filled with the colour.
 */
#include "engine/ui/Image.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace Engine {
namespace {

// The button whose look this image shows, if any (and if it is live).
const Button* Controller(const Image& image, const Ref<Button>& set) {
    // The remembered button counts only while it still targets this image; otherwise a button on
    // the image's own object is tried.
    const Button* b = set.Get();
    if (!b || b->TargetGraphic() != &image)
        b = image.gameObject().GetComponent<Button>();
    // The target is tested again because the button on the same object may drive another graphic.
    // A button that is not live leaves the image its plain sprite and colour.
    if (!b || b->TargetGraphic() != &image || !b->IsActiveAndEnabled())
        return nullptr;
    return b;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

const Engine::Sprite& Image::ShownSprite() const {
    const Button* b = Controller(*this, _controller);
    if (!b || b->Transition() != ButtonTransition::SpriteSwap)
        return _sprite;
    switch (b->State()) {
    case ButtonState::Pressed:
        return b->PressedSprite() ? b->PressedSprite() : _sprite;
    case ButtonState::Disabled:
        return b->DisabledSprite() ? b->DisabledSprite() : _sprite;
    case ButtonState::Normal:
        break;
    }
    return _sprite;
}

Color Image::ShownColor() const {
    const Button* b = Controller(*this, _controller);
    if (!b || b->Transition() != ButtonTransition::ColorTint)
        return GetColor();
    switch (b->State()) {
    case ButtonState::Pressed:
        return Multiply(GetColor(), b->PressedColor());
    case ButtonState::Disabled:
        return Multiply(GetColor(), b->DisabledColor());
    case ButtonState::Normal:
        break;
    }
    return Multiply(GetColor(), b->NormalColor());
}

Rect Image::PictureRect(const Rect& rect) const {
    const Engine::Sprite& s = ShownSprite();
    if (!_preserveAspect || s.Empty() || rect.width <= 0 || rect.height <= 0)
        return rect;
    // Art of 200x100 in a 100x100 rectangle has aspect 2 and becomes 100x50, moved up by 25. Art
    // of 100x200 has aspect 0.5 and would be 200 high, so the height is cut to 100, the width
    // becomes 50 and the picture moves right by 25.
    float aspect = static_cast<float>(s.GetTexture()->Width()) / static_cast<float>(s.GetTexture()->Height());
    float w = rect.width, h = rect.width / aspect;
    if (h > rect.height) {
        h = rect.height;
        w = rect.height * aspect;
    }
    return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

void Image::DrawUi(const UiDrawContext& ctx, const Rect& rect, float alpha) {
    Color c = ShownColor();
    c.a *= alpha;
    if (c.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    SDL_Color sdl = ToSdlColor(c);
    const Engine::Sprite& s = ShownSprite();
    if (s.Empty()) {
        SDL_FRect dst = ctx.ToPixels(rect);
        SDL_SetRenderDrawBlendMode(ctx.device, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(ctx.device, sdl.r, sdl.g, sdl.b, sdl.a);
        SDL_RenderFillRectF(ctx.device, &dst);
        return;
    }
    SDL_FRect dst = ctx.ToPixels(PictureRect(rect));
    // Edges on whole pixels and the art rasterised at that size: a 1:1 copy, which the
    // software renderer makes without resampling or a temporary surface.
    int x0 = static_cast<int>(std::lround(dst.x)), x1 = static_cast<int>(std::lround(dst.x + dst.w));
    // Both edges are rounded, not the size, so pictures that share an edge still meet: x 10.4 and
    // width 20.3 give edges 10 and 31, 21 pixels wide.
    int y0 = static_cast<int>(std::lround(dst.y)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
    // A picture thinner than a pixel can round to no size at all; it goes to the stretched copy
    // below, which takes fractional rectangles.
    if (x1 > x0 && y1 > y0) {
        OpaquePart opaque;
        if (SDL_Texture* exact = ctx.renderer->DeviceTextureSized(*s.GetTexture(), x1 - x0, y1 - y0, false,
                                                                  false, false, &opaque)) {
            Renderer::CopyOneToOne(ctx.device, exact, SDL_Rect{0, 0, x1 - x0, y1 - y0},
                                   SDL_Rect{x0, y0, x1 - x0, y1 - y0}, sdl, opaque);
            return;
        }
    }
    SDL_Texture* texture = ctx.renderer->DeviceTexture(*s.GetTexture());
    if (!texture)
        return;
    // The device texture is shared with sprite renderers: set the tint every time.
    SDL_SetTextureColorMod(texture, sdl.r, sdl.g, sdl.b);
    SDL_SetTextureAlphaMod(texture, sdl.a);
    SDL_RenderCopyF(ctx.device, texture, nullptr, &dst);
}

ROACH_REGISTER_COMPONENT(Image, [](Image& i, FieldReader& r) {
    i.SetSprite(ReadSprite(r, "sprite", i.GetSprite()));
    i.SetColor(r.Colour("color", i.GetColor()));
    i.SetPreserveAspect(r.Bool("preserveAspect", i.PreserveAspect()));
    i.SetRaycastTarget(r.Bool("raycastTarget", i.RaycastTarget()));
});

} // namespace Engine
