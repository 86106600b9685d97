#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace Engine {

class Button;
class Graphic;
class Scene;

/// Routes the primary pointer to the canvases. The frame loop calls Process once a
/// frame, after the input poll and before the scenes' Update, so that buttons raise
/// their events and game code can ask IsPointerOverUi in the same frame.
///
/// The pointer reaches the topmost raycast target under it: canvases from the highest
/// sort order down, within a canvas later siblings (and children) over earlier ones;
/// branches under a canvas group that does not block raycasts are passed through.
/// The target's button is the nearest live Button on its object or above it. A pointer
/// down presses that button if it is interactable; a non-interactable one still stops
/// the pointer from reaching what is below. The up raises the pressed button's release,
/// and its click when the pointer is still over it. Main thread only.
class UiInput {
public:
    static void Process(const std::vector<Scene*>& scenes);

    /// The pointer was over a UI element that takes it, at the last Process. Game code
    /// that reacts to taps on the world skips taps for which this is true.
    static bool IsPointerOverUi() { return _overUi; }
    /// The button a held pointer went down on, if it is still there.
    static Button* PressedButton() { return _pressed.Get(); }

    /// Topmost raycast target at a canvas point, or null.
    static Graphic* Raycast(const std::vector<Scene*>& scenes, Vector2 point);
    /// Forgets the press and the hover state (new scene set, tests).
    static void Reset();

private:
    static inline Ref<Button> _pressed{};
    static inline bool _overUi = false;
};

} // namespace Engine
