/*
 * Changes scenes through one routine at a time, guarded by _isLoading. LoadScene checks the
 * request and starts Load, which opens the scene with activation held back and polls it once a
 * frame. At the hold it starts the swarm and a short delay, whose callback lets the scene in. A
 * load that ends with an error goes through Abandon, which clears the flags so that another
 * request can start.
 */
#include "scenes/SceneLoader.h"

#include "di/ISceneManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "level/LevelNumber.h"
#include "level/LevelsConfig.h"
#include "level/TarakansOnStart.h"
#include "tween/Manager.h"

namespace Gameplay::Common {

namespace {

void ReadFields(SceneLoader& c, Engine::FieldReader& r) {
    r.ComponentRef("tarakans", c._tarakans);
}

} // namespace

void SceneLoader::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &SceneLoader::Construct);
}

void SceneLoader::Construct(Di::ISceneManager& sceneLoader, Tween::Manager& tweens,
                            const Game::LevelsConfig* levels) {
    _sceneLoader = &sceneLoader;
    _tweens = &tweens;
    _levels = levels;
}

void SceneLoader::Awake() {
    if (!_tarakans)
        _tarakans = gameObject().GetComponentInChildren<Game::View::TarakansOnStart>(true);
}

void SceneLoader::OnDestroy() {
    _wait.Kill();
}

void SceneLoader::LoadScene(Level level, std::int32_t index) {
    if (_isLoading)
        return;
    if (!_sceneLoader) {
        Engine::Log::Error("SceneLoader: not injected; cannot open scene " + std::string(ToString(level)));
        return;
    }
    // With 12 levels, 0 and 13 both become the menu with index 0. Without a level list the number
    // passes unchecked.
    if (level == Level::Game && _levels) {
        auto count = static_cast<std::int32_t>(_levels->levels.size());
        if (index < 1 || index > count) {
            Engine::Log::Error("SceneLoader: level " + std::to_string(index) +
                               " is not in the level list (1.." + std::to_string(count) +
                               "); opening the menu instead");
            level = Level::Menu;
            index = 0;
        }
    }
    // Set before the routine starts, so a second request in the same frame is already dropped.
    _isLoading = true;
    if (_tarakans)
        _tarakans->Reset();
    StartRoutine(Load(level, index));
}

Engine::Routine SceneLoader::Load(Level level, std::int32_t index) {
    _async = _sceneLoader->LoadSceneAsync(static_cast<int>(level), [index](Di::DiContainer& c) {
        c.Bind<std::int32_t>().WithId(Game::LevelNumberId::Value).FromInstance(index);
    });
    _async->AllowActivation(false);
    _isLoaded = false;
    // The loop and the callback share this copy, because _isLoading clears before the operation is
    // done and a new request may then replace _async.
    std::shared_ptr<Di::SceneLoadOperation> op = _async;
    while (!op->IsDone()) {
        // _isLoaded keeps later frames at the hold from starting the swarm and the delay again.
        if (op->Progress() >= HeldProgress && !_isLoaded) {
            _isLoaded = true;
            if (_tarakans)
                _tarakans->Show(SwarmSeconds);
            // Unscaled: a load asked for while the game is paused must still finish.
            _wait = _tweens->CreateSequence();
            _wait.AppendInterval(CoverWaitSeconds)
                .AppendCallback([this, op] {
                    // Cleared before activation, so a request made as the new scene opens is not
                    // dropped.
                    _isLoading = false;
                    op->AllowActivation(true);
                })
                .SetUpdate(Tween::TimeMode::Unscaled)
                .SetLink(LifeToken());
        }
        co_await Engine::NextFrame{};
    }
    if (!op->Error().empty()) {
        Engine::Log::Error("SceneLoader: scene " + std::string(ToString(level)) +
                           " was not opened: " + op->Error());
        Abandon();
    }
}

void SceneLoader::Abandon() {
    // Killed first, so the callback cannot activate the failed operation.
    _wait.Kill();
    _isLoading = false;
    _isLoaded = false;
    if (_tarakans)
        _tarakans->Reset();
}

ROACH_REGISTER_COMPONENT(SceneLoader, ReadFields);

} // namespace Gameplay::Common
