/*
 * Lets the player walk a menu's buttons with the arrow keys and press them with Enter, showing the
 * choice with a ring. Update keeps a sorted list of the topmost layer's buttons, refilled when it
 * goes stale or a navigation key arrives, and settles which button has the focus. LateUpdate then
 * puts the ring built in Start around that button. The focus is kept only while its button is in
 * the list, so the list must be current before a key is handled.
 */
#include "ui/MenuKeys.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiScaler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gameplay::Common {
namespace {

using Engine::Key;

// The pad is the distance from the button's edge to the ring's outer edge. With a bar 5 thick
// inside a pad of 8, a gap of 3 stays between ring and button.
constexpr float RingPad = 8;
constexpr float RingWidth = 5;
constexpr Engine::Color RingColor{1.0f, 0.82f, 0.22f, 1};

// A button without a RectTransform counts as lying at (0, 0), so it still takes part in sorting
// and in the search for a neighbour.
Engine::Vector2 Centre(const Engine::Button& b) {
    auto* rect = b.gameObject().GetComponent<Engine::RectTransform>();
    if (!rect)
        return {};
    Engine::Rect r = rect->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A button under no canvas counts as layer 0, so a minSortOrder above 0 leaves it out.
int LayerOf(const Engine::Button& b) {
    const Engine::Canvas* canvas = Engine::Canvas::Above(b.gameObject());
    return canvas ? canvas->SortOrder() : 0;
}

} // namespace

void MenuKeys::Start() {
    // The ring: four bars on a canvas over everything, placed on the focused button.
    auto& scene = gameObject().scene();
    Engine::GameObject& holder = scene.CreateGameObject("Focus ring canvas", &transform());
    holder.AddComponent<Engine::Canvas>().SetSortOrder(2000);
    holder.AddComponent<KeepScale>();
    _ring = &scene.CreateGameObject("Focus ring", &holder.transform());
    _ringRect = &_ring->AddComponent<Engine::RectTransform>();
    // Anchors and pivot sit in the lower-left corner so that ShowRing can use the corner of a
    // button's screen rectangle directly as the position.
    _ringRect->SetAnchors({0, 0}, {0, 0});
    _ringRect->SetPivot({0, 0});
    struct Bar {
        Engine::Vector2 min, max, size, pivot;
    };
    // In order: top, bottom, left, right. The anchors stretch each bar along its side, so its size
    // is 0 on that axis and RingWidth on the other; the pivot on the outer edge keeps the
    // thickness inside the ring's rectangle.
    for (const Bar& b :
         {Bar{{0, 1}, {1, 1}, {0, RingWidth}, {0.5f, 1}}, Bar{{0, 0}, {1, 0}, {0, RingWidth}, {0.5f, 0}},
          Bar{{0, 0}, {0, 1}, {RingWidth, 0}, {0, 0.5f}}, Bar{{1, 0}, {1, 1}, {RingWidth, 0}, {1, 0.5f}}}) {
        Engine::GameObject& bar = scene.CreateGameObject("Bar", &_ring->transform());
        auto& rect = bar.AddComponent<Engine::RectTransform>();
        rect.SetAnchors(b.min, b.max);
        rect.SetPivot(b.pivot);
        rect.SetSizeDelta(b.size);
        auto& image = bar.AddComponent<Engine::Image>();
        image.SetColor(RingColor);
        // The bars lie on a high canvas and would otherwise take pointer hits meant for buttons
        // beneath them.
        image.SetRaycastTarget(false);
    }
    _ring->SetActive(false);
}

// The known flag is tested first because the stored counters start at 0, which could match the
// real ones before any fill.
bool MenuKeys::CandidatesStale() const {
    return !_candidatesKnown || gameObject().scene().Makeup() != _candidatesMakeup ||
           Engine::Button::PressableRevision() != _candidatesPressable;
}

void MenuKeys::RefillCandidates() {
    std::vector<Engine::Button*>& all = _candidates;
    int& layer = _candidatesLayer;
    all.clear();
    layer = std::numeric_limits<int>::min();
    const Engine::Scene& scene = gameObject().scene();
    for (Engine::Button* b : Engine::Button::All()) {
        if (!b->IsAttached() || &b->gameObject().scene() != &scene || !b->IsInteractable())
            continue;
        int l = LayerOf(*b);
        if (l < minSortOrder)
            continue;
        // A higher layer throws away what was gathered so far, so one pass is enough: layers 0, 0,
        // 10, 0 leave only the button on 10. With no match the list stays empty and Update stops
        // before using the layer.
        if (l > layer) {
            layer = l;
            all.clear();
        }
        if (l == layer)
            all.push_back(b);
    }
    // Centres no more than 1 apart in height count as one row and go left to right: (100, 500)
    // comes before (300, 500.4). The larger y comes first because y grows upwards.
    auto before = [](Engine::Button* a, Engine::Button* b) {
        Engine::Vector2 pa = Centre(*a), pb = Centre(*b);
        if (std::abs(pa.y - pb.y) > 1)
            return pa.y > pb.y;
        return pa.x < pb.x;
    };
    // A stable insertion sort: a screen has a handful of buttons, and std::stable_sort
    // would take a buffer from the heap every frame.
    for (std::size_t i = 1; i < all.size(); ++i)
        for (std::size_t j = i; j > 0 && before(all[j], all[j - 1]); --j)
            std::swap(all[j], all[j - 1]);
    _candidatesKnown = true;
    _candidatesMakeup = scene.Makeup();
    _candidatesPressable = Engine::Button::PressableRevision();
}

// The list must not be empty, since front() has no value to give then; Update returns early in
// that case. With several marked buttons the first in sorted order wins.
Engine::Button* MenuKeys::FirstFocus(const std::vector<Engine::Button*>& buttons) {
    for (Engine::Button* b : buttons)
        if (b->gameObject().GetComponent<DefaultFocus>())
            return b;
    return buttons.front();
}

// Needs a focused button to measure from, and returns null when nothing lies in that direction,
// which leaves the focus where it was.
Engine::Button* MenuKeys::Nearest(const std::vector<Engine::Button*>& buttons, float dx, float dy) const {
    Engine::Vector2 from = Centre(*_focused);
    Engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Engine::Button* b : buttons) {
        if (b == _focused)
            continue;
        Engine::Vector2 to = Centre(*b);
        // The direction is a unit step along one axis, so the first value is the distance ahead
        // and the second the distance to the side. Buttons behind or level with the focus fail the
        // test below.
        float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
        float across = std::abs((to.x - from.x) * dy - (to.y - from.y) * dx);
        if (along <= 1)
            continue;
        // Straight ahead wins over a nearer button off to the side.
        float score = along + 2 * across;
        // Going right from (0, 0), a button at (200, 0) scores 200 and one at (100, 80) scores 100
        // + 160 = 260, so the first is taken. On a tie the earlier one in the list stays.
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void MenuKeys::Update() {
    struct Dir {
        Key key;
        float dx, dy;
    };
    static constexpr Dir Dirs[] = {
        {Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, 1}, {Key::Down, 0, -1}};
    bool asked = Engine::Input::GetKeyDown(Key::Return);
    for (const Dir& d : Dirs)
        asked = asked || Engine::Input::GetKeyDown(d.key);
    if (asked || CandidatesStale())
        RefillCandidates();
    const int layer = _candidatesLayer;
    const std::vector<Engine::Button*>& buttons = _candidates;
    // Only pointers are compared here, so the old focus is not dereferenced before it is found in
    // the list.
    if (std::find(buttons.begin(), buttons.end(), _focused) == buttons.end())
        _focused = nullptr; // gone, hidden, or under a panel now
    // Clearing the flag makes the next layer that appears count as a first one, so focusFirst
    // applies again.
    if (buttons.empty()) {
        _started = false;
        return;
    }
    // Going from layer 0 to 10 focuses the panel's first choice, and going back to 0 clears the
    // focus. On a first layer without focusFirst nothing is focused yet.
    if (!_started || layer != _layer) {
        // A panel opening over the screen takes the focus; the screen itself waits for a key.
        if ((_started && layer > _layer) || (!_started && focusFirst))
            _focused = FirstFocus(buttons);
        else if (_started)
            _focused = nullptr;
        _layer = layer;
        _started = true;
    }

    // With no focus, the first arrow press only brings up the ring; the next one moves it.
    for (const Dir& d : Dirs) {
        if (!Engine::Input::GetKeyDown(d.key))
            continue;
        if (!_focused)
            _focused = FirstFocus(buttons);
        else if (Engine::Button* next = Nearest(buttons, d.dx, d.dy))
            _focused = next;
    }
    // Enter without a focus likewise only shows the ring, so nothing is pressed before the player
    // can see what it would be.
    if (Engine::Input::GetKeyDown(Key::Return)) {
        if (_focused)
            _focused->Click();
        else
            _focused = FirstFocus(buttons);
    }
}

void MenuKeys::LateUpdate() {
    ShowRing();
}

void MenuKeys::ShowRing() {
    if (!_ring)
        return;
    // The press may have closed its panel or left the scene.
    if (_focused && !_focused->IsInteractable())
        _focused = nullptr;
    _ring->SetActive(_focused != nullptr);
    if (!_focused)
        return;
    auto* rect = _focused->gameObject().GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    Engine::Rect r = rect->ScreenRect();
    // The pad is taken off the corner once and added to the size twice: a button at (100, 50) of
    // 200 by 60 gets a ring at (92, 42) of 216 by 76.
    _ringRect->SetAnchoredPosition({r.x - RingPad, r.y - RingPad});
    _ringRect->SetSizeDelta({r.width + 2 * RingPad, r.height + 2 * RingPad});
}

ROACH_REGISTER_COMPONENT(DefaultFocus, [](DefaultFocus&, Engine::FieldReader&) {});

ROACH_REGISTER_COMPONENT(MenuKeys, [](MenuKeys& k, Engine::FieldReader& r) {
    k.minSortOrder = r.Int("minSortOrder", k.minSortOrder);
    k.focusFirst = r.Bool("focusFirst", k.focusFirst);
});

} // namespace Gameplay::Common
