/*
 * Feeds pointer positions and presses to the UI and compares the exact order of press, release and
 * click events that the buttons report. UiKit::Record writes each button's events into a log under
 * a short name, so one comparison covers both which button reacted and in what order. Input and
 * UiInput are static and shared: a frame starts with Input::BeginFrame, takes its pointer changes,
 * and is then delivered by a Process call. Later tests call UiEvent listeners directly and count
 * heap allocations during a single Process call.
 */
#define ROACH_ALLOCATION_COUNTER_SHARED
#include "AllocationCounter.h"
#include "UiTestKit.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using Events = std::vector<std::string>;

TEST(UiInputRouting, DownThenUpOnTheSameButtonPressesReleasesAndClicks) {
    UiKit::Screen ui;
    Events log;
    // Boxes are placed by their centre: this one covers x 60..140 and y 80..120, so (110, 105) is
    // inside.
    Button& ok = ui.ButtonBox("Ok", {100, 100}, {80, 40});
    UiKit::Record(ok, "ok", log);

    ui.Down({110, 105});
    EXPECT_EQ(log, (Events{"ok.press"}));
    EXPECT_EQ(ok.State(), ButtonState::Pressed);
    EXPECT_EQ(UiInput::PressedButton(), &ok);
    ui.Up({110, 105});
    EXPECT_EQ(log, (Events{"ok.press", "ok.release", "ok.click"}));
    EXPECT_EQ(ok.State(), ButtonState::Normal);

    // Down and up within one poll still make a click: pressed for one frame, then released.
    log.clear();
    Input::BeginFrame();
    Input::SetPointer(true, {100, 100});
    Input::SetPointer(false, {100, 100});
    ui.Process();
    EXPECT_EQ(log, (Events{"ok.press"}));
    // No new pointer input is given here; the release left over from the previous frame is what
    // gets delivered.
    Input::BeginFrame();
    ui.Process();
    EXPECT_EQ(log, (Events{"ok.press", "ok.release", "ok.click"}));
}

TEST(UiInputRouting, ReleasingElsewhereOrPressingElsewhereDoesNotClick) {
    UiKit::Screen ui;
    Events log;
    Button& a = ui.ButtonBox("A", {100, 100}, {80, 40});
    Button& b = ui.ButtonBox("B", {300, 100}, {80, 40});
    UiKit::Record(a, "a", log);
    UiKit::Record(b, "b", log);

    ui.Down({100, 100});
    ui.Move({300, 100}); // dragged onto B: A no longer looks pressed
    EXPECT_EQ(a.State(), ButtonState::Normal);
    // The release goes to A, where the press began, and B hears nothing. A gets no click because
    // the pointer is no longer over it.
    ui.Up({300, 100});
    EXPECT_EQ(log, (Events{"a.press", "a.release"}));

    log.clear();
    // A press that began on no button stays that way, so moving onto A and letting go there
    // produces no events.
    ui.Down({600, 600}); // empty canvas
    ui.Move({100, 100});
    ui.Up({100, 100});
    EXPECT_TRUE(log.empty());

    // Dragging off and back on before release still clicks.
    ui.Down({100, 100});
    ui.Move({500, 500});
    ui.Move({100, 100});
    ui.Up({100, 100});
    EXPECT_EQ(log, (Events{"a.press", "a.release", "a.click"}));
}

TEST(UiInputRouting, TopmostTargetWinsByCanvasOrderThenHierarchy) {
    UiKit::Screen ui;
    Events log;
    // First covers x 50..150 and Later x 70..170, so a tap at 110 is over both and one at 60 is
    // over First alone.
    Button& first = ui.ButtonBox("First", {100, 100}, {100, 100});
    Button& later = ui.ButtonBox("Later", {120, 100}, {100, 100}); // later sibling: on top
    UiKit::Record(first, "first", log);
    UiKit::Record(later, "later", log);
    ui.Tap({110, 100});
    ui.Tap({60, 100}); // only under First
    EXPECT_EQ(log, (Events{"later.press", "later.release", "later.click", "first.press", "first.release",
                           "first.click"}));

    // A child's picture belongs to its parent's button, and sits above later siblings' parents.
    log.clear();
    GameObject& icon = ui.Box("Icon", {0, 0}, {20, 20}, &first.gameObject());
    icon.AddComponent<Image>();
    icon.GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); // centre of First: (100, 100)
    ui.Tap({100, 100});
    EXPECT_EQ(log, (Events{"later.press", "later.release", "later.click"}))
        << "Later is drawn after First's child";

    // A canvas with a higher sort order is above, whatever the creation order.
    log.clear();
    GameObject& overlayCanvas = ui.scene.CreateGameObject("Overlay");
    overlayCanvas.AddComponent<Canvas>().SetSortOrder(5);
    Button& top = ui.ButtonBox("Top", {100, 100}, {10, 10}, &overlayCanvas);
    UiKit::Record(top, "top", log);
    // With 10 against the overlay's 5, the older canvas comes out on top and Later takes the tap.
    // Back at 0, Top takes it.
    ui.canvas.SetSortOrder(10);
    ui.Tap({100, 100});
    EXPECT_EQ(log, (Events{"later.press", "later.release", "later.click"}));
    ui.canvas.SetSortOrder(0);
    ui.Tap({100, 100});
    EXPECT_EQ(log, (Events{"later.press", "later.release", "later.click", "top.press", "top.release",
                           "top.click"}));
}

TEST(UiInputRouting, NonInteractableButtonsAndGroupsBlockWithoutEvents) {
    UiKit::Screen ui;
    Events log;
    Button& below = ui.ButtonBox("Below", {100, 100}, {100, 100});
    UiKit::Record(below, "below", log);
    GameObject& panel = ui.Box("Panel", {100, 100}, {100, 100});
    auto& group = panel.AddComponent<CanvasGroup>();
    // A child's position counts from the panel's corner at (50, 50), so Inside is centred on (100,
    // 100) and covers Below exactly.
    Button& inside = ui.ButtonBox("Inside", {50, 50}, {100, 100}, &panel);
    UiKit::Record(inside, "inside", log);

    inside.SetInteractable(false);
    ui.Tap({100, 100});
    EXPECT_TRUE(log.empty()) << "a disabled button still covers the one below";
    EXPECT_EQ(inside.State(), ButtonState::Disabled);
    EXPECT_TRUE(UiInput::IsPointerOverUi());

    inside.SetInteractable(true);
    // The button's own flag is true again, so the group alone makes it non-interactable. It still
    // blocks, which keeps the tap from reaching Below.
    group.SetInteractable(false);
    EXPECT_FALSE(inside.IsInteractable());
    ui.Tap({100, 100});
    EXPECT_TRUE(log.empty());

    // Not blocking: the pointer passes through the whole branch to the button below.
    group.SetBlocksRaycasts(false);
    ui.Tap({100, 100});
    EXPECT_EQ(log, (Events{"below.press", "below.release", "below.click"}));

    // Groups combine down the hierarchy: an outer one switches off the inner branch too.
    log.clear();
    group.SetBlocksRaycasts(true);
    group.SetInteractable(true);
    // The inner group is back to blocking and interactable, so the silence can come only from the
    // group on the canvas.
    ui.canvasObject.AddComponent<CanvasGroup>().SetInteractable(false);
    ui.Tap({100, 100});
    EXPECT_TRUE(log.empty());
}

TEST(UiInputRouting, ButtonTurnedOffWhileHeldDoesNotClick) {
    UiKit::Screen ui;
    Events log;
    Button& b = ui.ButtonBox("B", {100, 100}, {80, 40});
    UiKit::Record(b, "b", log);
    ui.Down({100, 100});
    // Disabling a held button still lets it report the release, so listeners see a matching pair,
    // but the click is dropped.
    b.SetInteractable(false);
    ui.Up({100, 100});
    EXPECT_EQ(log, (Events{"b.press", "b.release"}));

    log.clear();
    b.SetInteractable(true);
    ui.Down({100, 100});
    // Deactivating the object goes further than disabling the button: not even the release is
    // reported, and UiInput forgets the pressed button.
    b.gameObject().SetActive(false);
    ui.Up({100, 100});
    EXPECT_EQ(log, (Events{"b.press"}));
    EXPECT_EQ(UiInput::PressedButton(), nullptr);
}

TEST(UiInputRouting, PointerOverUiOnlyForTargetsThatTakeThePointer) {
    UiKit::Screen ui;
    ui.ButtonBox("B", {100, 100}, {80, 40});
    GameObject& timer = ui.Box("Timer", {640, 700}, {300, 40});
    timer.AddComponent<Label>().SetText("00:00:00"); // labels let the pointer through
    // The backdrop fills the whole 1280 by 720 screen, so (640, 700) and (900, 300) both lie on
    // it. They count as over the UI only if it takes the pointer.
    GameObject& backdrop = ui.Box("Backdrop", {640, 360}, {1280, 720});
    backdrop.AddComponent<Image>().SetRaycastTarget(false);

    ui.Down({100, 100});
    EXPECT_TRUE(UiInput::IsPointerOverUi());
    ui.Up({100, 100});
    ui.Down({640, 700});
    EXPECT_FALSE(UiInput::IsPointerOverUi());
    ui.Up({640, 700});
    ui.Down({900, 300});
    EXPECT_FALSE(UiInput::IsPointerOverUi());

    // An inactive canvas takes nothing.
    ui.canvasObject.SetActive(false);
    ui.Down({100, 100});
    EXPECT_FALSE(UiInput::IsPointerOverUi());
}

TEST(UiEvents, ListenersMayRemoveThemselvesAndOthersDuringDelivery) {
    UiEvent<> event;
    Events log;
    // The ids are declared first because the listeners capture them by reference, before
    // AddListener has returned the values.
    UiEvent<>::ListenerId second = 0, self = 0;
    self = event.AddListener([&] {
        log.push_back("once");
        event.RemoveListener(self);
    });
    event.AddListener([&] {
        log.push_back("killer");
        // "second" is removed before its turn and does not run, even in the delivery already under
        // way. The listener added next waits for the following Invoke.
        event.RemoveListener(second);
        event.AddListener([&] { log.push_back("added"); });
    });
    second = event.AddListener([&] { log.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(log, (Events{"once", "killer"}));
    log.clear();
    event.Invoke();
    EXPECT_EQ(log, (Events{"killer", "added"}));
    // Each Invoke makes "killer" add one more listener, so two calls leave "killer" and two copies
    // of "added".
    EXPECT_EQ(event.ListenerCount(), 3u);
    event.RemoveListener(12345); // unknown: ignored
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(event.ListenerCount(), 0u);
}

// Of the three clicks, the first counts, the second meets a disabled button, and the third finds
// the listener gone.
TEST(UiEvents, ScriptedClickRespectsInteractable) {
    UiKit::Screen ui;
    int clicks = 0;
    Button& b = ui.ButtonBox("B", {100, 100}, {80, 40});
    auto id = b.OnClick.AddListener([&] { ++clicks; });
    b.Click();
    b.SetInteractable(false);
    b.Click();
    b.SetInteractable(true);
    b.OnClick.RemoveListener(id);
    b.Click();
    EXPECT_EQ(clicks, 1);
}

// The hit test runs only on pointer frames: the first tap in play, on a panel shown
// late, finds room made when the scene came.
TEST(UiInputRouting, TheFirstTapOnAPanelShownLateMakesNoHeapCall) {
    // Without the hooks a count of zero would prove nothing, so the test stops here if they cannot
    // be installed.
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    UiKit::Screen ui;
    GameObject& panel = ui.Box("Panel", {300, 300}, {400, 400});
    std::vector<Button*> buttons;
    for (int i = 0; i < 12; ++i)
        buttons.push_back(&ui.ButtonBox("B" + std::to_string(i), {20.0f + i * 30, 200}, {20, 20}, &panel));
    panel.SetActive(false);
    // Built ahead of time so that the vector's own allocation falls outside the counted stretch.
    const std::vector<Scene*> scenes{&ui.scene};
    Input::BeginFrame();
    UiInput::Process(scenes);
    panel.SetActive(true);
    Input::BeginFrame();
    // The panel's corner is at (100, 100) and the last button sits at 20 + 11 * 30 = 350 across
    // and 200 down, which gives (450, 300).
    Input::SetPointer(true, {450, 300}); // the last button, laid out inside the panel
    AllocationCounter::allocations = 0;
    AllocationCounter::counting = true;
    UiInput::Process(scenes);
    // Counting stops before the checks, so nothing they allocate is included.
    AllocationCounter::counting = false;
    EXPECT_EQ(AllocationCounter::allocations, 0);
    // Shows that the counted call really hit a button, since a tap that missed could also make no
    // allocation.
    EXPECT_EQ(UiInput::PressedButton(), buttons.back());
}
