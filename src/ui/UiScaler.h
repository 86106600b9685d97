#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace Engine {
class Canvas;
class RectTransform;
} // namespace Engine

namespace Gameplay::Common {

/// The player's UI scale (100-150 %) on this scene's screens. What grows is a whole group:
/// the first element under a canvas that does not stretch over its parent (a tray with its
/// buttons, a card with its text and buttons, a panel's board), scaled about its pivot, so a
/// box always grows with what is in it and every label of a panel keeps one size. A group
/// grows up to the scale, but stops before it leaves the screen, before it comes closer than
/// a few units to another group of its canvas, and (with `keepAbove`) before it reaches down
/// into the level. A group held back that way may still set its text larger, as far as every
/// label of it still fits its own box (one size for the whole group), so a full row of the
/// HUD reads larger even where its boxes cannot grow. At 100 % everything is as the content
/// made it.
class UiScaler : public Engine::Component {
public:
    void LateUpdate() override;

    /// One group's place, unscaled, and the growth it was given.
    struct Group {
        Engine::RectTransform* rect = nullptr;
        const Engine::Canvas* canvas = nullptr;
        Engine::Rect box{}; ///< at its content scale
        Engine::Vector2 pivot{};
        float growth = 1;
        float textGrowth = 1; ///< its labels' font on top of the growth
    };
    /// The groups as last placed (for tests).
    const std::vector<Group>& Groups() const { return _groups; }
    /// The closest two groups of one canvas may come at full growth, canvas units.
    static constexpr float Gap = 8;

    // Content.
    /// Groups that lie in this band at the top of the screen at 100 % stay in it (the level's
    /// top row shows below: a cheese, a lift). 0: no band.
    float keepAbove = 0;

private:
    void Collect();
    void Place(float scale);
    /// How much larger than its growth a group's text may be and still fit every label's box.
    static float TextRoom(const Group& g, float scale);

    unsigned _revision = ~0u;
    std::vector<Group> _groups;
};

/// On a canvas the scale leaves alone (the focus ring, which is placed in canvas units).
class KeepScale : public Engine::Component {};

/// What a scaled object looked like before (kept on the object itself, so it goes with it).
class UiScaleBase : public Engine::Component {
public:
    Engine::Vector2 scale{1, 1};
    float fontSize = 0; ///< a label's, as the content made it
};

} // namespace Gameplay::Common
