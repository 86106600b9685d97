/*
 * Hands a level's rectangle to the scene's follow cameras on Start. WorldBounds adds the object's
 * current position at each call, so the result follows the object.
 */
#include "level/LevelBounds.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "level/CameraFollow.h"

namespace Gameplay::Game::View {

void LevelBounds::Start() {
    for (CameraFollow* camera : gameObject().scene().FindObjectsOfType<CameraFollow>())
        camera->UseBounds(this);
}

Bounds2D LevelBounds::WorldBounds() const {
    Engine::Vector2 p = transform().Position();
    return {p + min, p + max};
}

ROACH_REGISTER_COMPONENT(LevelBounds, [](LevelBounds& b, Engine::FieldReader& r) {
    b.min = r.Vec2("min", b.min);
    b.max = r.Vec2("max", b.max);
    // Written as "not greater" so that a NaN corner is refused along with an empty or flipped
    // rectangle.
    if (!(b.max.x > b.min.x) || !(b.max.y > b.min.y))
        r.Fail("max", "expected right of and above \"min\"");
});

} // namespace Gameplay::Game::View
