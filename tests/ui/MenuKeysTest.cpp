/*
 * Checks which button holds the keyboard focus as panels, canvases, groups and button states
 * change between frames. One scene is kept for the whole test: each step makes its change, runs a
 * frame without a key and compares the focused button. The steps build on one another, so the
 * state left by one is the starting point of the next and their order matters.
 */
#include "engine/UiTestKit.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/MenuKeys.h"

#include <gtest/gtest.h>

using Gameplay::Common::MenuKeys;

namespace {

/// A screen of two buttons side by side, and a panel over it (its own canvas, closed) with one.
struct Menu : UiKit::Screen {
    // Members are built in the order they are declared, after the base class, so the panel exists
    // before its canvas and the Ok button are put on it.
    MenuKeys& keys = canvasObject.AddComponent<MenuKeys>();
    Engine::Button& left = ButtonBox("Left", {400, 300}, {100, 50});
    Engine::Button& right = ButtonBox("Right", {800, 300}, {100, 50});
    Engine::GameObject& panel = Box("Panel", {640, 360}, {600, 400});
    Engine::Canvas& panelCanvas = panel.AddComponent<Engine::Canvas>();
    Engine::Button& ok = ButtonBox("Ok", {300, 200}, {100, 50}, &panel);

    Menu() {
        panelCanvas.SetSortOrder(10);
        panel.SetActive(false);
    }
    // Key::Count means no key. The key is released after EndFrame, so two calls with the same key
    // make two presses and not one long hold.
    void Frame(Engine::Key key = Engine::Key::Count) {
        Engine::Input::BeginFrame();
        if (key != Engine::Key::Count)
            Engine::Input::SetKey(key, true);
        scene.StartPending();
        scene.Update();
        scene.LateUpdate();
        scene.EndFrame();
        if (key != Engine::Key::Count)
            Engine::Input::SetKey(key, false);
    }
};

} // namespace

// The focus follows what can be pressed without a key: each change below must be seen on
// the very next frame, though the buttons are not asked again while nothing changes.
TEST(MenuKeys, TheFocusFollowsPanelsAndButtonStatesWithoutAKey) {
    Menu m;
    m.Frame();
    EXPECT_EQ(m.keys.Focused(), nullptr) << "a screen waits for a key";
    // With nothing focused, the first Right only lands on the left button; the second one moves on
    // from it.
    m.Frame(Engine::Key::Right);
    EXPECT_EQ(m.keys.Focused(), &m.left);
    m.Frame(Engine::Key::Right);
    EXPECT_EQ(m.keys.Focused(), &m.right);
    m.Frame();
    EXPECT_EQ(m.keys.Focused(), &m.right);

    struct Step {
        const char* what;
        std::function<void()> change;
        Engine::Button* focused;
    };
    // Set by the step that adds the group and used by the two steps after it. The lambdas capture
    // it by reference, so they see the pointer stored by then.
    Engine::CanvasGroup* group = nullptr;
    // Ok stays disabled while Right visits the panel, so Right is the only button there that can
    // take the focus, and nothing is focused once it leaves.
    const Step steps[] = {
        {"the panel opens", [&] { m.panel.SetActive(true); }, &m.ok},
        {"its button turns off", [&] { m.ok.SetInteractable(false); }, nullptr},
        {"and on again", [&] { m.ok.SetInteractable(true); }, &m.ok},
        {"its button is disabled", [&] { m.ok.SetEnabled(false); }, nullptr},
        {"a screen button moves into it", [&] { m.right.transform().SetParent(&m.panel.transform()); },
         &m.right},
        {"and back", [&] { m.right.transform().SetParent(&m.canvasObject.transform()); }, nullptr},
        {"and enabled", [&] { m.ok.SetEnabled(true); }, &m.ok},
        {"a group over it shuts",
         [&] {
             group = &m.panel.AddComponent<Engine::CanvasGroup>();
             group->SetInteractable(false);
         },
         nullptr},
        {"the group is disabled", [&] { group->SetEnabled(false); }, &m.ok},
        {"the group opens and comes back",
         [&] {
             group->SetInteractable(true);
             group->SetEnabled(true);
         },
         &m.ok},
        {"the panel sinks under the keys' layers", [&] { m.panelCanvas.SetSortOrder(-1); }, nullptr},
        {"and rises", [&] { m.panelCanvas.SetSortOrder(10); }, &m.ok},
        {"the panel closes", [&] { m.panel.SetActive(false); }, nullptr},
    };
    for (const Step& s : steps) {
        s.change();
        m.Frame();
        EXPECT_EQ(m.keys.Focused(), s.focused) << s.what;
    }
    m.Frame(Engine::Key::Left);
    EXPECT_EQ(m.keys.Focused(), &m.left) << "the screen's keys work again";
    m.scene.Destroy(m.left.gameObject());
    m.Frame();
    EXPECT_EQ(m.keys.Focused(), nullptr) << "a destroyed button loses the focus";
    // The panel is closed and the left button is gone, so the right button is the only one that
    // can be pressed and even the Left key lands on it.
    m.Frame(Engine::Key::Left);
    EXPECT_EQ(m.keys.Focused(), &m.right);
}
