#include "ui/UiScaler.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/PlayerOptions.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "services/TimeUtils.h"
#include "services/TimeService.h"
#include "ui/TimerView.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace Gameplay::Common {
namespace {

constexpr float WidestStopwatchSeconds = 9 * 3600 + 59 * 60 + 59.99f;

UiScaleBase& BaseOf(Engine::GameObject& o) {
    if (auto* base = o.GetComponent<UiScaleBase>())
        return *base;
    auto& base = o.AddComponent<UiScaleBase>();
    base.scale = o.transform().LocalScale();
    return base;
}

bool StretchesOverParent(const Engine::RectTransform& rt) {
    return rt.AnchorMin().x <= 0 && rt.AnchorMin().y <= 0 && rt.AnchorMax().x >= 1 && rt.AnchorMax().y >= 1;
}

/// The box grown by k about its pivot.
Engine::Rect Grown(const UiScaler::Group& g, float k) {
    const float px = g.box.x + g.pivot.x * g.box.width, py = g.box.y + g.pivot.y * g.box.height;
    return {px - g.pivot.x * g.box.width * k, py - g.pivot.y * g.box.height * k, g.box.width * k,
            g.box.height * k};
}

/// How far apart two boxes are: the larger of the gaps along x and y (negative: they overlap).
float Apart(const Engine::Rect& a, const Engine::Rect& b) {
    const float x = std::max(a.x - (b.x + b.width), b.x - (a.x + a.width));
    const float y = std::max(a.y - (b.y + b.height), b.y - (a.y + a.height));
    return std::max(x, y);
}

bool Inside(const Engine::Rect& r, const Engine::Rect& in) {
    constexpr float Slack = 0.5f;
    return r.x >= in.x - Slack && r.y >= in.y - Slack && r.x + r.width <= in.x + in.width + Slack &&
           r.y + r.height <= in.y + in.height + Slack;
}

/// The largest growth in [1, top] for which `fits` holds, to a hundredth (fits is monotonic).
template <class Fits> float LargestGrowth(float top, Fits fits) {
    if (fits(top))
        return top;
    float lo = 1, hi = top;
    while (hi - lo > 0.005f) {
        const float mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

} // namespace

void UiScaler::LateUpdate() {
    // Placed again only when the player changes the scale: the groups are the screens'
    // fixed layout, and what a screen builds at run time (level tiles, rows) lives inside them.
    if (_revision == Engine::PlayerOptions::Revision())
        return;
    _revision = Engine::PlayerOptions::Revision();
    Collect();
    Place(Engine::PlayerOptions::UiScale());
}

void UiScaler::Collect() {
    _groups.clear();
    for (Engine::Canvas* canvas : gameObject().scene().FindObjectsOfType<Engine::Canvas>(true)) {
        if (canvas->gameObject().GetComponent<KeepScale>())
            continue;
        std::vector<Engine::Transform*> open(canvas->transform().Children().begin(),
                                             canvas->transform().Children().end());
        while (!open.empty()) {
            Engine::Transform* t = open.back();
            open.pop_back();
            if (t->gameObject().GetComponent<Engine::Canvas>())
                continue; // a canvas of its own: its groups are its own
            auto* rt = t->gameObject().GetComponent<Engine::RectTransform>();
            if (!rt)
                continue;
            if (StretchesOverParent(*rt)) { // a shade or a screen-wide holder: look inside
                open.insert(open.end(), t->Children().begin(), t->Children().end());
                continue;
            }
            UiScaleBase& base = BaseOf(t->gameObject());
            t->SetLocalScale(base.scale);
            for (Engine::Label* label : t->gameObject().GetComponentsInChildren<Engine::Label>(true)) {
                UiScaleBase& font = BaseOf(label->gameObject());
                if (font.fontSize <= 0)
                    font.fontSize = label->FontSize();
                label->SetFontSize(font.fontSize);
            }
            _groups.push_back({rt, canvas, rt->ScreenRect(), rt->Pivot(), 1});
        }
    }
}

void UiScaler::Place(float scale) {
    const Engine::Rect screen = Engine::Canvas::ScreenRect();
    const float bandBottom = screen.y + screen.height - keepAbove;
    for (Group& g : _groups) {
        const bool onScreen = Inside(g.box, screen);
        const bool inBand = keepAbove > 0 && g.box.y >= bandBottom;
        g.growth = LargestGrowth(std::max(1.0f, scale), [&](float k) {
            const Engine::Rect r = Grown(g, k);
            if (onScreen && !Inside(r, screen))
                return false;
            if (inBand && r.y < bandBottom)
                return false;
            for (const Group& o : _groups) {
                if (&o == &g || o.canvas != g.canvas)
                    continue;
                // Groups that overlap as made (a note over a footer) are the content's choice.
                const float made = Apart(g.box, o.box);
                if (made > 0 && Apart(r, Grown(o, k)) < std::min(made, Gap))
                    return false;
            }
            return true;
        });
    }
    for (Group& g : _groups) {
        Engine::Transform& t = g.rect->transform();
        const Engine::Vector2 base = BaseOf(t.gameObject()).scale;
        t.SetLocalScale({base.x * g.growth, base.y * g.growth});
        g.textGrowth = TextRoom(g, scale);
        for (Engine::Label* label : t.gameObject().GetComponentsInChildren<Engine::Label>(true))
            label->SetFontSize(BaseOf(label->gameObject()).fontSize * g.textGrowth);
    }
}

float UiScaler::TextRoom(const Group& g, float scale) {
    float room = scale / g.growth;
    if (room <= 1.001f)
        return 1;
    for (Engine::Label* label : g.rect->gameObject().GetComponentsInChildren<Engine::Label>(true)) {
        label->SetFontSize(BaseOf(label->gameObject()).fontSize);
        auto* rt = label->gameObject().GetComponent<Engine::RectTransform>();
        // A text that is not known yet (a note shown later) could be any length: keep the size.
        if (!rt || label->Text().empty())
            return 1;
        // A stopwatch is measured at its widest reading (an hours piece comes after an hour).
        const bool stopwatch = label->gameObject().GetComponent<Game::View::TimerView>() != nullptr;
        std::string shown;
        if (stopwatch) {
            shown = label->Text();
            label->SetText(Common::TimeUtils::GetTime(WidestStopwatchSeconds));
        }
        SDL_Surface* raster = label->Raster(g.growth); // one pixel per canvas unit as grown
        const int width = raster ? raster->w : 0, height = raster ? raster->h : 0;
        if (stopwatch)
            label->SetText(std::move(shown));
        if (!raster)
            continue;
        const Engine::Rect box = rt->ScreenRect();
        // A little room: glyphs hint wider at larger sizes.
        room = std::min(room, 0.92f * box.width / static_cast<float>(std::max(1, width)));
        room = std::min(room, std::max(1.0f, box.height / static_cast<float>(std::max(1, height))));
    }
    return std::max(1.0f, room);
}

ROACH_REGISTER_COMPONENT(UiScaler, [](UiScaler& s, Engine::FieldReader& r) {
    s.keepAbove = r.Float("keepAbove", s.keepAbove);
});

} // namespace Gameplay::Common
