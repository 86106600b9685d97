#pragma once

// Runs the whole game headless from a given first scene, with a fresh data dir, and
// reaches into the current scene the way a player's taps and the level objects would.

#include "app/Game.h"
#include "app/SceneManager.h"
#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "level/DeathSignal.h"
#include "level/LevelNumber.h"
#include "level/WinSignal.h"
#include "scenes/SceneLoader.h"
#include "level/TarakansOnStart.h"
#include "services/ISaveService.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/MenuButton.h"
#include "ui/MenuPanel.h"
#include "ui/StartButton.h"
#include "ui/TitleInstaller.h"
#include "ui/WinPlashka.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace FlowTest {

inline std::filesystem::path FreshDataDir(const std::string& name) {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("roach-flow-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    return dir;
}

inline App::GameOptions Options(const std::string& scene, std::optional<int> level, const std::string& name) {
    App::GameOptions o;
    o.headless = true;
    o.scene = scene;
    o.level = level;
    o.dataDir = FreshDataDir(name).string();
    return o;
}

class FlowRun {
public:
    explicit FlowRun(App::GameOptions options) : _game((Engine::Input::Reset(), options)) {
        _game.Scenes().OnSceneOpened([this](Engine::Scene&, Di::DiContainer&) { ++_opened; });
    }
    explicit FlowRun(const std::string& scene = "", std::optional<int> level = std::nullopt,
                     const std::string& name = "run")
        : FlowRun(Options(scene, level, name)) {}
    ~FlowRun() {
        Engine::Input::Reset();
        Engine::Time::SetTimeScale(1);
    }

    App::Game& Game() { return _game; }
    Engine::Scene& Scene() { return *_game.Scenes().CurrentScene(); }
    std::string SceneName() { return Scene().Name(); }
    Di::DiContainer& Container() { return *_game.Scenes().CurrentContainer(); }
    Di::DiContainer& Project() { return _game.Scenes().ProjectContainer(); }
    Gameplay::Common::SceneLoader& Loader() { return Project().Resolve<Gameplay::Common::SceneLoader>(); }
    Gameplay::Game::View::TarakansOnStart& Swarm() {
        return *_game.Scenes()
                    .ActiveScenes()
                    .front()
                    ->FindObjectOfType<Gameplay::Game::View::TarakansOnStart>(true);
    }
    Gameplay::Game::Services::ISaveService& Save() {
        return Project().Resolve<Gameplay::Game::Services::ISaveService>();
    }
    /// The level number bound in the current scene, or -100.
    int Level() {
        const auto* level = Container().TryResolve<std::int32_t>(Gameplay::Game::LevelNumberId::Value);
        return level ? *level : -100;
    }

    void Frame() { _game.Frame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Frames until `done` holds after one; false after `limit` frames.
    bool Until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    /// Frames until the current scene is `name`; the frames it took, or -1.
    int UntilScene(const std::string& name, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (SceneName() == name)
                return i;
        }
        return -1;
    }
    /// Frames until another scene has been opened (a reload counts); the frames it took, or -1.
    int UntilReload(int limit = 600) {
        int before = _opened;
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (_opened != before)
                return i;
        }
        return -1;
    }
    int ScenesOpened() const { return _opened; }

    /// Clicks the screen's button that opens `scene` (the level `index`, for the game scene):
    /// the start button or the title's OK for the menu, a menu level button for a level.
    void Click(Gameplay::Common::Level scene, int index = 0) {
        using namespace Gameplay;
        Engine::Button* button = nullptr;
        if (scene == Common::Level::Menu) {
            if (auto* start = Scene().FindObjectOfType<Start::StartButton>())
                button = start->_start;
            else if (auto* title = Scene().FindObjectOfType<Title::TitleInstaller>())
                button = title->_ok;
        } else if (scene == Common::Level::Game) {
            if (auto* menu = Scene().FindObjectOfType<Menu::MenuPanel>())
                for (Menu::MenuButton* b : menu->ActiveItems())
                    if (b->Level() == index)
                        button = b->_button;
        }
        if (!button) {
            ADD_FAILURE() << "no button opens " << ToString(scene) << " " << index << " in " << SceneName();
            return;
        }
        button->Click();
    }
    /// Waits for the win panel to take taps, then taps its next button.
    void Next() {
        auto* win = Scene().FindObjectOfType<Gameplay::Game::View::WinPlashka>(true);
        ASSERT_NE(win, nullptr) << "the game scene has no win panel";
        ASSERT_TRUE(Until([win] { return win->_renderer->Interactable(); }, 120))
            << "the win panel never opened";
        win->_next->Click();
    }

    void Die(Gameplay::Game::WeaponType weapon = Gameplay::Game::WeaponType::Knife, int id = 0) {
        Container().Resolve<Di::SignalBus>().Fire(Gameplay::Game::DeathSignal(Level(), weapon, id));
    }
    void Win(float seconds) {
        Container().Resolve<Di::SignalBus>().Fire(Gameplay::Game::WinSignal(Level(), "", seconds));
    }

private:
    App::Game _game;
    int _opened = 0;
};

} // namespace FlowTest
