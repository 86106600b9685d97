#include "ui/UiScaler.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/PlayerOptions.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gameplay::Common {
namespace {

UiScaleBase& BaseOf(Engine::GameObject& o) {
    if (auto* base = o.GetComponent<UiScaleBase>())
        return *base;
    auto& base = o.AddComponent<UiScaleBase>();
    base.scale = o.transform().LocalScale();
    return base;
}

} // namespace

void UiScaler::LateUpdate() {
    const float scale = Engine::PlayerOptions::UiScale();
    // Buttons are placed again only when the scale or the set of buttons changed.
    if (_revision != Engine::PlayerOptions::Revision() || Engine::Button::AllRevision() != _buttons) {
        _revision = Engine::PlayerOptions::Revision();
        _buttons = Engine::Button::AllRevision();
        ScaleButtons(scale);
    }
    ScaleLabels(scale);
}

void UiScaler::ScaleButtons(float scale) {
    struct Placed {
        Engine::Button* button;
        Engine::Canvas* canvas;
        Engine::Vector2 centre, half; ///< unscaled
    };
    std::vector<Placed> placed;
    const Engine::Scene& scene = gameObject().scene();
    for (Engine::Button* b : Engine::Button::All()) {
        if (!b->IsAttached() || &b->gameObject().scene() != &scene || b->IsDestroyPending())
            continue;
        auto* rect = b->gameObject().GetComponent<Engine::RectTransform>();
        if (!rect)
            continue;
        // A button inside a button (a closed level's lock) grows with its parent already.
        if (Engine::Transform* parent = b->transform().Parent();
            parent && parent->gameObject().GetComponentInParent<Engine::Button>())
            continue;
        UiScaleBase& base = BaseOf(b->gameObject());
        Engine::Rect r = rect->ScreenRect();
        Engine::Vector2 half{r.width / 2 / base.applied, r.height / 2 / base.applied};
        placed.push_back({b,
                          b->gameObject().GetComponentInParent<Engine::Canvas>(),
                          {r.x + r.width / 2, r.y + r.height / 2},
                          half});
    }
    for (const Placed& p : placed) {
        float k = scale;
        for (const Placed& o : placed) {
            if (&o == &p || o.canvas != p.canvas || o.half.x <= 0 || o.half.y <= 0)
                continue;
            const float dx = std::abs(o.centre.x - p.centre.x), dy = std::abs(o.centre.y - p.centre.y);
            const float sx = p.half.x + o.half.x, sy = p.half.y + o.half.y;
            if (dx >= sx || dy >= sy) // apart now: both may grow until they touch
                k = std::min(k, std::max(dx / sx, dy / sy));
        }
        k = std::max(1.0f, k);
        UiScaleBase& base = BaseOf(p.button->gameObject());
        base.applied = k;
        p.button->transform().SetLocalScale({base.scale.x * k, base.scale.y * k});
    }
}

void UiScaler::ScaleLabels(float scale) {
    const Engine::Scene& scene = gameObject().scene();
    const auto& labels = Engine::Label::All();
    for (std::size_t i = 0; i < labels.size(); ++i) { // by index: a label made meanwhile joins the end
        Engine::Label* label = labels[i];
        if (!label->IsAttached() || &label->gameObject().scene() != &scene || label->IsDestroyPending())
            continue;
        auto* rect = label->gameObject().GetComponent<Engine::RectTransform>();
        if (!rect)
            continue;
        UiScaleBase& base = BaseOf(label->gameObject());
        if (base.fontSize <= 0)
            base.fontSize = label->FontSize();
        const float rectWidth = rect->ScreenRect().width;
        if (scale <= 1) {
            label->SetFontSize(base.fontSize);
            continue;
        }
        if (base.textLength != label->Text().size() || base.rectWidth != rectWidth || base.width <= 0) {
            // Measured at the base size: the width grows with the font.
            label->SetFontSize(base.fontSize);
            if (SDL_Surface* raster = label->Raster(1.0f)) {
                base.width = static_cast<float>(raster->w);
                base.height = static_cast<float>(raster->h);
            }
            base.textLength = label->Text().size();
            base.rectWidth = rectWidth;
        }
        float k = scale;
        Engine::Rect r = rect->ScreenRect();
        if (base.width > 0) // a little room: glyphs hint wider at larger sizes
            k = std::min(k, 0.92f * r.width / base.width);
        if (base.height > 0 && r.height > 0)
            k = std::min(k, std::max(1.0f, r.height / base.height));
        label->SetFontSize(base.fontSize * std::max(1.0f, k));
    }
}

ROACH_REGISTER_COMPONENT(UiScaler, [](UiScaler&, Engine::FieldReader&) {});

} // namespace Gameplay::Common
