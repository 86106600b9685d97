#pragma once

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <string>
#include <vector>

namespace UiKit {

using namespace Engine;

/// A scene with one canvas and helpers to lay out elements and drive the pointer.
struct Screen {
    Scene scene{"ui"};
    GameObject& canvasObject;
    Canvas& canvas;

    Screen() : canvasObject(scene.CreateGameObject("Canvas")), canvas(canvasObject.AddComponent<Canvas>()) {
        Input::Reset();
        UiInput::Reset();
    }
    ~Screen() {
        Input::Reset();
        UiInput::Reset();
    }

    /// An element with a fixed size centred on `center` of its parent's rect (pivot centre).
    GameObject& Box(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        GameObject& go = scene.CreateGameObject(name, &(parent ? *parent : canvasObject).transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(center);
        rt.SetSizeDelta(size);
        return go;
    }
    /// A box with an image and a button; returns the button.
    Button& ButtonBox(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
        GameObject& go = Box(name, center, size, parent);
        go.AddComponent<Image>();
        return go.AddComponent<Button>();
    }

    void Process() { UiInput::Process({&scene}); }
    void Down(Vector2 p) {
        Input::BeginFrame();
        Input::SetPointer(true, p);
        Process();
    }
    void Move(Vector2 p) {
        Input::BeginFrame();
        Input::SetPointer(true, p);
        Process();
    }
    void Up(Vector2 p) {
        Input::BeginFrame();
        Input::SetPointer(false, p);
        Process();
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
};

/// Counts a button's events into a shared log as "<name>.press" / ".release" / ".click".
inline void Record(Button& b, const std::string& name, std::vector<std::string>& log) {
    b.OnPress.AddListener([&log, name] { log.push_back(name + ".press"); });
    b.OnRelease.AddListener([&log, name] { log.push_back(name + ".release"); });
    b.OnClick.AddListener([&log, name] { log.push_back(name + ".click"); });
}

} // namespace UiKit
