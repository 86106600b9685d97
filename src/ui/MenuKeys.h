#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
} // namespace Engine

namespace Gameplay::Common {

/// Marks the button a panel focuses when it opens, in place of its first one: the
/// choice that keeps the player where they are, so a stray Enter does no harm.
class DefaultFocus : public Engine::Component {};

/// Buttons by keyboard: the arrows move a visible focus ring to the nearest button in
/// that direction, Enter presses the focused one. Only the topmost layer of buttons
/// takes part (the canvas with the highest sort order that has a button to press), so
/// an open panel keeps the focus inside itself; a panel that opens over the screen
/// takes the focus on its first button, and when it closes the focus starts afresh.
class MenuKeys : public Engine::Component {
public:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    Engine::Button* Focused() const { return _focused; }

    // Content.
    /// Canvases below this sort order are left alone (the game scene's own buttons, whose
    /// arrows belong to the crew).
    int minSortOrder = 0;
    /// Focus the first button at once (a screen with one thing to do, like the title).
    bool focusFirst = false;

private:
    /// Fills the kept list with the topmost layer's pressable buttons, top row first, left
    /// to right, and `_candidatesLayer` with that layer's order.
    void RefillCandidates();
    /// Whether the kept list may be stale: the scene's make-up or the buttons' states
    /// moved since it was filled.
    bool CandidatesStale() const;
    /// The button marked DefaultFocus among these, else the first.
    static Engine::Button* FirstFocus(const std::vector<Engine::Button*>& buttons);
    Engine::Button* Nearest(const std::vector<Engine::Button*>& buttons, float dx, float dy) const;
    void ShowRing();

    std::vector<Engine::Button*> _candidates;
    // What the kept list was filled from. Asking every button every frame cost more than
    // the rest of a menu's frame; it is refilled only when one of these moves or a key
    // that navigates arrives (its order, read by the keys, follows the layout).
    int _candidatesLayer = 0;
    bool _candidatesKnown = false;
    std::uint64_t _candidatesMakeup = 0;
    unsigned _candidatesPressable = 0;
    Engine::Button* _focused = nullptr;
    int _layer = 0;
    bool _started = false;
    Engine::GameObject* _ring = nullptr;
    Engine::RectTransform* _ringRect = nullptr;
};

} // namespace Gameplay::Common
