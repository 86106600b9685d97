#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "level/FocusArea.h"

namespace Gameplay::Game::View {

/// On a level's root: the rectangle its art covers, from `min` to `max` in world units
/// relative to the object's position. The follow camera never shows outside it.
class LevelBounds : public Engine::Component {
public:
    /// Hands itself to the scene's follow cameras (a level spawned after the camera started).
    void Start() override;
    Bounds2D WorldBounds() const;

    // Content.
    Engine::Vector2 min{-10, -5};
    Engine::Vector2 max{10, 5};
};

} // namespace Gameplay::Game::View
