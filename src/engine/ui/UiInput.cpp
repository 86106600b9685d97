#include "engine/ui/UiInput.h"

#include "engine/ComponentCast.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/UiTree.h"

namespace Engine {
namespace {

Button* ButtonOf(const Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) // no list made, as GetComponents would
            if (auto* b = ComponentCast<Button>(c.get()); b && b->IsActiveAndEnabled())
                return b;
        if (t->gameObject().GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

// Reused from call to call (main thread only): hit-testing allocates nothing.
std::vector<Canvas*>& CanvasList() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
std::vector<Graphic*>& GraphicList() {
    static std::vector<Graphic*> graphics;
    return graphics;
}

} // namespace

Graphic* UiInput::Raycast(const std::vector<Scene*>& scenes, Vector2 point) {
    std::vector<Canvas*>& canvases = CanvasList();
    std::vector<Graphic*>& graphics = GraphicList();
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
    // The hit test runs on pointer frames only: room for what it walks is made when the
    // scenes (or their canvases) change, so the first tap in play grows nothing.
    // Scenes are told apart by serial: a new scene may be made where a freed one was.
    static std::vector<std::uint64_t> roomFor;
    static std::size_t roomForCanvases = 0;
    bool same = roomFor.size() == scenes.size() && Canvas::All().size() == roomForCanvases;
    for (std::size_t i = 0; same && i < scenes.size(); ++i)
        same = scenes[i] && roomFor[i] == scenes[i]->Serial();
    if (!same) {
        roomFor.clear();
        for (Scene* scene : scenes)
            roomFor.push_back(scene ? scene->Serial() : 0);
        roomForCanvases = Canvas::All().size();
        UiTree::MakeRoom(scenes, CanvasList(), GraphicList());
    }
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
