#include "engine/ui/UiInput.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/UiTree.h"

namespace Engine {
namespace {

Button* ButtonOf(const Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->Parent()) {
        for (auto* b : t->gameObject().GetComponents<Button>())
            if (b->IsActiveAndEnabled())
                return b;
        if (t->gameObject().GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

} // namespace

Graphic* UiInput::Raycast(const std::vector<Scene*>& scenes, Vector2 point) {
    // Reused from call to call (main thread only): hit-testing every frame allocates nothing.
    static std::vector<Canvas*> canvases;
    static std::vector<Graphic*> graphics;
    UiTree::Canvases(scenes, canvases);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        graphics.clear();
        UiTree::Graphics(**c, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->RaycastTarget() || !(*g)->ScreenRect().Contains(point))
                continue;
            if (!CanvasGroup::Combined((*g)->gameObject()).blocksRaycasts)
                continue;
            return *g;
        }
    }
    return nullptr;
}

void UiInput::Process(const std::vector<Scene*>& scenes) {
    Button* pressed = _pressed.Get();
    // What lies under the pointer matters only when it goes down, comes up or holds a
    // press; the rest of the time (most frames, every headless one) the hit test is skipped.
    if (!pressed && !Input::PointerDown() && !Input::PointerUp() && !Input::PointerHeld()) {
        _overUi = false;
        return;
    }
    Graphic* hit = Raycast(scenes, Input::PointerPosition());
    _overUi = hit != nullptr;
    Button* over = hit ? ButtonOf(*hit) : nullptr;

    if (pressed && !pressed->IsHeld())
        pressed = nullptr; // cancelled (deactivated) meanwhile
    if (pressed && !Input::PointerHeld() && !Input::PointerUp()) {
        // The pointer was released without an up edge (input reset, focus lost).
        pressed->CancelPress();
        pressed = nullptr;
    }
    if (Input::PointerDown()) {
        if (pressed)
            pressed->CancelPress();
        pressed = over && over->IsInteractable() ? over : nullptr;
        if (pressed)
            pressed->BeginPress();
    }
    _pressed = Ref<Button>(pressed);
    if (pressed)
        pressed->SetPointerInside(over == pressed);
    if (Input::PointerUp() && pressed) {
        _pressed = {};
        pressed->EndPress(over == pressed);
    }
}

void UiInput::Reset() {
    if (Button* b = _pressed.Get())
        b->CancelPress();
    _pressed = {};
    _overUi = false;
}

} // namespace Engine
