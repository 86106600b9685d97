/*
 * Builds transform tweens by handing Manager::To a getter and a setter, then ties each one to its
 * object's liveness token. The lambdas hold a bare pointer to the transform, so it's that link
 * which ends the tween once the object is gone.
 */
#include "tween/Shortcuts.h"

namespace Tween {
namespace {

// Has to use the same space as SetPositionIn: reading local but writing world would make a child
// of an offset parent jump on its first frame.
Engine::Vector2 PositionIn(const Engine::Transform& t, Space space) {
    return space == Space::World ? t.Position() : t.LocalPosition();
}

void SetPositionIn(Engine::Transform& t, Space space, Engine::Vector2 p) {
    if (space == Space::World)
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}

Tweener Linked(Tweener tween, Engine::Transform& t) {
    tween.SetLink(t.gameObject().LifeToken());
    return tween;
}

} // namespace

Tweener Move(Manager& tweens, Engine::Transform& transform, Engine::Vector2 to, float seconds, Space space) {
    Engine::Transform* t = &transform;
    return Linked(tweens.To([t, space] { return PositionIn(*t, space); },
                            [t, space](Engine::Vector2 p) { SetPositionIn(*t, space, p); }, to, seconds),
                  transform);
}

namespace {

// One axis only: the other is re-read every frame, so two one-axis tweens (or the
// physics) can share an object.
Tweener MoveAxis(Manager& tweens, Engine::Transform& transform, float Engine::Vector2::*axis, float to,
                 float seconds, Space space) {
    Engine::Transform* t = &transform;
    return Linked(tweens.To([t, space, axis] { return PositionIn(*t, space).*axis; },
                            [t, space, axis](float v) {
                                // With both axes running from (0, 0), MoveX writes (3, 0), then
                                // MoveY reads that and writes (3, 5); a position kept from the
                                // start would put x back to 0.
                                Engine::Vector2 p = PositionIn(*t, space);
                                p.*axis = v;
                                SetPositionIn(*t, space, p);
                            },
                            to, seconds),
                  transform);
}

} // namespace

Tweener MoveX(Manager& tweens, Engine::Transform& transform, float x, float seconds, Space space) {
    return MoveAxis(tweens, transform, &Engine::Vector2::x, x, seconds, space);
}

Tweener MoveY(Manager& tweens, Engine::Transform& transform, float y, float seconds, Space space) {
    return MoveAxis(tweens, transform, &Engine::Vector2::y, y, seconds, space);
}

Tweener Scale(Manager& tweens, Engine::Transform& transform, Engine::Vector2 to, float seconds) {
    Engine::Transform* t = &transform;
    return Linked(tweens.To([t] { return t->LocalScale(); }, [t](Engine::Vector2 s) { t->SetLocalScale(s); },
                            to, seconds),
                  transform);
}

// Both axes end equal but blend from their own starts: (1, 3) scaled to 2 is (1.5, 2.5) at eased
// fraction 0.5.
Tweener Scale(Manager& tweens, Engine::Transform& transform, float uniform, float seconds) {
    return Scale(tweens, transform, Engine::Vector2{uniform, uniform}, seconds);
}

} // namespace Tween
