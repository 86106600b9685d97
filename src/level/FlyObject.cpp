#include "level/FlyObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelContent.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

namespace Gameplay::Game::View {

void FlyObject::Inject(Di::DiContainer& c) {
    if (auto* tweens = c.TryResolve<Tween::Manager>())
        Construct(*tweens);
}

void FlyObject::Start() {
    // An endless back-and-forth needs a rise that takes time.
    if (!_sprite || !_tweens || !(_duration > 0))
        return;
    Engine::Transform& t = _sprite->transform();
    _prevPos = t.Position();
    // One tween looping on its own: the same motion as a sequence holding it, at a
    // fraction of the cost each frame. Hidden (an oven off) it keeps time but moves
    // nothing.
    _hover = Tween::MoveY(*_tweens, t, _prevPos.y + _offset, _duration)
                 .SetLoops(Tween::Endless, Tween::LoopType::Yoyo)
                 .SetShownBy(t.gameObject());
}

void FlyObject::OnDestroy() {
    _hover.Kill(false);
}

ROACH_REGISTER_COMPONENT(FlyObject, [](FlyObject& f, Engine::FieldReader& r) {
    using namespace LevelContent;
    ReadOrSwitchOff(f, [&] {
        r.ComponentRef("sprite", f._sprite);
        f._offset = r.Float("offset", f._offset);
        f._duration = r.Float("duration", f._duration);
    });
});

} // namespace Gameplay::Game::View
