#pragma once

#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Button;

/// A picture stretched over its rectangle, or a plain rectangle of its colour when it
/// has no sprite. The colour tints the picture; its alpha (times the canvas groups')
/// fades it. A button that targets this image may show its pressed or disabled
/// picture and tint instead (see Button); Sprite() is always the normal picture.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const Engine::Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Engine::Sprite sprite) { _sprite = std::move(sprite); }
    /// Fit the picture inside the rectangle, centred, keeping its proportions.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool keep) { _preserveAspect = keep; }

    /// The picture and tint drawn now, after a controlling button's state.
    const Engine::Sprite& ShownSprite() const;
    Color ShownColor() const;

    /// Canvas rectangle the picture covers inside `rect` (smaller than it only with
    /// PreserveAspect).
    Rect PictureRect(const Rect& rect) const;

    void DrawUi(const UiDrawContext& context, const Rect& rect, float alpha) override;

private:
    friend class Button;
    Engine::Sprite _sprite;
    bool _preserveAspect = false;
    Ref<Button> _controller;
};

} // namespace Engine
