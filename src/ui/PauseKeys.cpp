#include "ui/PauseKeys.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "scenes/SceneLoader.h"
#include "ui/GameMenu.h"

namespace Gameplay::Game::View {

void PauseKeys::Inject(Di::DiContainer& c) {
    _loader = c.TryResolve<Common::SceneLoader>();
}

void PauseKeys::Update() {
    if (!menu)
        menu = gameObject().GetComponent<GameMenu>();
    if (!menu || (_loader && _loader->IsLoading()))
        return;
    const bool paused = Engine::Time::TimeScale() <= 0;
    if (Engine::Input::GetKeyDown(Engine::Key::Escape) || (Engine::Input::FocusLost() && !paused))
        menu->OnPauseClick();
}

ROACH_REGISTER_COMPONENT(PauseKeys,
                         [](PauseKeys& k, Engine::FieldReader& r) { r.ComponentRef("menu", k.menu); });

} // namespace Gameplay::Game::View
