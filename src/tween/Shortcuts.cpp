#include "tween/Shortcuts.h"

namespace Tween {
namespace {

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

Tweener MoveX(Manager& tweens, Engine::Transform& transform, float x, float seconds, Space space) {
    Engine::Transform* t = &transform;
    return Linked(tweens.To([t, space] { return PositionIn(*t, space).x; },
                            [t, space](float v) {
                                Engine::Vector2 p = PositionIn(*t, space);
                                p.x = v;
                                SetPositionIn(*t, space, p);
                            },
                            x, seconds),
                  transform);
}

Tweener MoveY(Manager& tweens, Engine::Transform& transform, float y, float seconds, Space space) {
    Engine::Transform* t = &transform;
    return Linked(tweens.To([t, space] { return PositionIn(*t, space).y; },
                            [t, space](float v) {
                                Engine::Vector2 p = PositionIn(*t, space);
                                p.y = v;
                                SetPositionIn(*t, space, p);
                            },
                            y, seconds),
                  transform);
}

Tweener Scale(Manager& tweens, Engine::Transform& transform, Engine::Vector2 to, float seconds) {
    Engine::Transform* t = &transform;
    return Linked(tweens.To([t] { return t->LocalScale(); }, [t](Engine::Vector2 s) { t->SetLocalScale(s); },
                            to, seconds),
                  transform);
}

Tweener Scale(Manager& tweens, Engine::Transform& transform, float uniform, float seconds) {
    return Scale(tweens, transform, Engine::Vector2{uniform, uniform}, seconds);
}

} // namespace Tween
