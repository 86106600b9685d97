/*
 * Turns clicks on three buttons into time-scale changes, a death signal or a scene load. Inject
 * hands over the collaborators, Start subscribes the click handlers, and OnDestroy removes them
 * with the ids Start stored. Whether the level is paused is not kept in a member: the engine's
 * time scale holds that state, and each handler sets it together with the shade.
 */
#include "ui/GameMenu.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/DeathSignal.h"
#include "level/LevelNumber.h"
#include "scenes/SceneLoader.h"
#include "services/ISaveService.h"

namespace Gameplay::Game::View {

void GameMenu::Inject(Di::DiContainer& c) {
    // The bus is looked up apart from Construct's arguments and may come back null, which
    // OnRefreshClick checks before firing.
    _signalBus = c.TryResolve<Di::SignalBus>();
    // The level is requested under the LevelNumberId tag, because a bare int would not say which
    // number is wanted.
    c.Invoke<Di::Deps<Common::SceneLoader, Services::ISaveService, Di::Id<int, LevelNumberId>>>(
        *this, &GameMenu::Construct);
}

void GameMenu::Construct(Common::SceneLoader& loader, Services::ISaveService& saveService,
                         std::int32_t level) {
    _loader = &loader;
    _saveService = &saveService;
    _level = level;
}

void GameMenu::Start() {
    if (_exit)
        _exitListener = _exit->OnClick.AddListener([this] { OnExitClick(); });
    if (_refresh)
        _refreshListener = _refresh->OnClick.AddListener([this] { OnRefreshClick(); });
    if (_pause)
        _pauseListener = _pause->OnClick.AddListener([this] { OnPauseClick(); });
}

void GameMenu::OnDestroy() {
    if (_exit)
        _exit->OnClick.RemoveListener(_exitListener);
    if (_refresh)
        _refresh->OnClick.RemoveListener(_refreshListener);
    if (_pause)
        _pause->OnClick.RemoveListener(_pauseListener);
}

void GameMenu::ShowPauseSprites(const Engine::Sprite& normal, const Engine::Sprite& pressed) {
    if (!_pause)
        return;
    if (Engine::Image* image = _pause->TargetGraphic())
        image->SetSprite(normal);
    _pause->SetPressedSprite(pressed);
}

void GameMenu::ShowShade(bool shown) {
    if (_pausedShade)
        _pausedShade->SetActive(shown);
}

void GameMenu::OnPauseClick() {
    // Reading the scale at the click keeps the toggle right even if something else changed it. A
    // scale of 0 resumes to 1, while 0.5 counts as running and pauses; the earlier speed is not
    // remembered.
    if (Engine::Time::TimeScale() <= 0) {
        ShowPauseSprites(_pauseNormal, _pauseActive);
        Engine::Time::SetTimeScale(1);
        ShowShade(false);
    } else {
        ShowPauseSprites(_resumeNormal, _resumeActive);
        Engine::Time::SetTimeScale(0);
        ShowShade(true);
    }
}

void GameMenu::OnRefreshClick() {
    Engine::Time::SetTimeScale(1);
    ShowShade(false);
    if (_signalBus)
        _signalBus->Fire(DeathSignal(_level, WeaponType::None, -1));
}

void GameMenu::OnExitClick() {
    // The time scale is set through static calls and does not belong to this component, so a pause
    // has to be lifted here before the scene is left.
    Engine::Time::SetTimeScale(1);
    ShowShade(false);
    if (_saveService)
        _saveService->SaveLastFinishedLevel(-1);
    if (_loader)
        _loader->LoadScene(Common::Level::Menu, 0);
}

ROACH_REGISTER_COMPONENT(GameMenu, [](GameMenu& m, Engine::FieldReader& r) {
    r.ComponentRef("exit", m._exit);
    r.ComponentRef("refresh", m._refresh);
    r.ComponentRef("pause", m._pause);
    m._pauseActive = Engine::ReadSprite(r, "pauseActive", m._pauseActive);
    m._pauseNormal = Engine::ReadSprite(r, "pauseNormal", m._pauseNormal);
    m._resumeActive = Engine::ReadSprite(r, "resumeActive", m._resumeActive);
    m._resumeNormal = Engine::ReadSprite(r, "resumeNormal", m._resumeNormal);
    r.ObjectRef("pausedShade", m._pausedShade);
});

} // namespace Gameplay::Game::View
