#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "tween/Manager.h"

#include <concepts>
#include <type_traits>

namespace Tween {

/// Whether a move works on the world position or the position relative to the parent.
enum class Space { World, Local };

// Tweens of a scene object's transform. Each is linked to the object's liveness token,
// so it ends quietly when the object is destroyed. One-axis moves write only their
// axis, re-reading the other each frame, so two of them (or physics) can share an object.

Tweener Move(Manager& tweens, Engine::Transform& transform, Engine::Vector2 to, float seconds,
             Space space = Space::World);
Tweener MoveX(Manager& tweens, Engine::Transform& transform, float x, float seconds,
              Space space = Space::World);
Tweener MoveY(Manager& tweens, Engine::Transform& transform, float y, float seconds,
              Space space = Space::World);
/// Local scale.
Tweener Scale(Manager& tweens, Engine::Transform& transform, Engine::Vector2 to, float seconds);
Tweener Scale(Manager& tweens, Engine::Transform& transform, float uniform, float seconds);

/// Anything with an opacity 0..1: canvas groups, images, sprite renderers, labels.
template <class T>
concept HasAlpha = requires(T& t, float alpha) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(alpha);
};

/// Fades `target`'s alpha to `alpha`. A scene component or object is linked to its
/// liveness token; for anything else keep the target alive or SetLink it yourself.
template <HasAlpha T> Tweener Fade(Manager& tweens, T& target, float alpha, float seconds) {
    Tweener tween = tweens.To([&target] { return static_cast<float>(target.Alpha()); },
                              [&target](float a) { target.SetAlpha(a); }, alpha, seconds);
    if constexpr (std::is_base_of_v<Engine::Object, T>)
        tween.SetLink(target.LifeToken());
    return tween;
}

} // namespace Tween
