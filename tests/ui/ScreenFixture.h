#pragma once

// Runs one screen (a scene file or a prefab of the content) headless against the real
// project services, with the scene changes recorded instead of made, a level list of
// the test's own size, the progress in memory and a local game-services profile in a
// scratch dir. Screenshots go to ROACH_SCREENS_DIR when it is set.

#include "di/DiContainer.h"
#include "di/ISceneManager.h"
#include "di/InstallerRegistry.h"
#include "di/SceneContext.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MemoryPreferences.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "level/LevelNumber.h"
#include "level/LevelsConfig.h"
#include "scenes/SceneLoader.h"
#include "services/PlayerPrefsSafe.h"
#include "services/SaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"
#include "social/LocalGameServices.h"
#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ScreensTest {

/// Records the scene loader's requests; every load is held at 0.9 and never switches.
class RecordingSceneManager : public Di::ISceneManager {
public:
    struct Request {
        Gameplay::Common::Level scene;
        std::optional<int> level; ///< the level number the new scene would get
    };
    std::vector<Request> requests;

    std::shared_ptr<Di::SceneLoadOperation> LoadSceneAsync(int index, Di::ExtraBindings extra) override {
        Di::DiContainer scratch;
        if (extra)
            extra(scratch);
        const int* level = scratch.TryResolve<int>(Gameplay::Game::LevelNumberId::Value);
        requests.push_back(
            {static_cast<Gameplay::Common::Level>(index), level ? std::optional<int>(*level) : std::nullopt});
        auto op = std::make_shared<Di::SceneLoadOperation>();
        op->SetProgress(0.9f);
        return op;
    }
    int SceneCount() const override { return 4; }
    int CurrentSceneIndex() const override { return 0; }
    int IndexOf(const std::string&) const override { return -1; }
};

class ScreenFixture {
public:
    static constexpr float FrameSeconds = 1.0f / 60;

    /// A level list of `levelCount` entries named "Level 1", "Level 2", ...
    explicit ScreenFixture(int levelCount = 20);
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    /// Starts content/scenes/<name>.json with its installers (the level list excepted:
    /// the fixture's is bound) and its installer components.
    void OpenScene(const std::string& name, Di::ExtraBindings extra = {});
    /// Starts a scene holding only the prefab content/prefabs/<name>.json; `bind` adds
    /// what the game scene's installer would.
    void OpenPrefab(const std::string& name, Di::ExtraBindings bind);

    void Frame(float seconds = FrameSeconds);
    /// Whole frames covering `seconds`.
    void Seconds(float seconds);
    /// Frames until `done` holds after one; false after `limitSeconds`.
    bool Until(const std::function<bool()>& done, float limitSeconds);

    Engine::Scene& Scene() { return *_scene; }
    Di::DiContainer& Container() { return _context->Container(); }
    Engine::GameObject& Object(const std::string& name);
    template <class T> T& Component(const std::string& objectName) {
        T* c = Object(objectName).GetComponent<T>();
        if (!c)
            throw std::runtime_error(objectName + " has no such component");
        return *c;
    }
    template <class T> T& Find() {
        T* c = _scene->FindObjectOfType<T>(true);
        if (!c)
            throw std::runtime_error("the scene has no such component");
        return *c;
    }
    /// A tap as a player makes it: down and up on the button's centre, one frame each.
    void Tap(const Engine::Button& button);

    /// Saves a PNG of the screen as ROACH_SCREENS_DIR/<name>.png when that is set.
    void Shoot(const std::string& name);

    Gameplay::Game::Services::ISaveService& Save() { return *_save; }
    Gameplay::Common::SoundService& Sound() { return *_sound; }
    Gameplay::Common::SceneLoader& Loader() { return *_loader; }
    Varnel::Social::LocalGameServices& Client() { return *_client; }
    Tween::Manager& Tweens() { return _tweens; }
    const Gameplay::Game::LevelsConfig& Levels() const { return _levels; }
    RecordingSceneManager& Scenes() { return _scenes; }
    /// Completes levels 1..n with best times of 10, 11, ... seconds (and records n as the highest).
    void CompleteLevels(int n);

private:
    std::filesystem::path _dir;
    Engine::MemoryPreferences _preferences;
    Tween::Manager _tweens;
    RecordingSceneManager _scenes;
    Gameplay::Game::LevelsConfig _levels;
    std::unique_ptr<Varnel::Social::LocalGameServices> _client;
    std::unique_ptr<Gameplay::Game::Services::PlayerPrefsSafe> _prefsSafe;
    std::unique_ptr<Gameplay::Game::Services::SaveService> _save;
    std::unique_ptr<Gameplay::Social::GameSocialService> _social;
    Di::InstallerRegistry _installers;
    Di::DiContainer _project;
    std::unique_ptr<Engine::Scene> _projectScene;
    Gameplay::Common::SceneLoader* _loader = nullptr;
    Gameplay::Common::SoundService* _sound = nullptr;
    std::unique_ptr<Engine::Scene> _scene;
    std::unique_ptr<Di::SceneContext> _context;
};

} // namespace ScreensTest
