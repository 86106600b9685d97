#pragma once

// Runs the Sandbox scene headless through the whole game, with scripted input, and
// reads back what a player would see.

#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "simulation/PlayerView.h"
#include "world/GameEntity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace SandboxTest {

/// The activate key of the keyboard source (Q; W in engine builds without Q).
template <class K = Engine::Key> constexpr K InteractKey() {
    if constexpr (requires { K::Q; })
        return K::Q;
    else
        return K::W;
}

inline App::GameOptions Options(bool pads) {
    App::GameOptions o;
    o.headless = true;
    o.scene = "Sandbox";
    o.pads = pads;
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-sandbox-test").string();
    return o;
}

class SandboxRun {
public:
    explicit SandboxRun(bool pads = false) : _game((Engine::Input::Reset(), Options(pads))) {
        _game.OnFrameStart([this](std::uint64_t) {
            for (auto [key, held] : _keys)
                Engine::Input::SetKey(key, held);
            if (_script)
                _script();
        });
    }
    ~SandboxRun() { Engine::Input::Reset(); }

    Engine::Scene& Scene() { return *_game.Scenes().CurrentScene(); }
    Engine::GameObject& Object(const std::string& name) {
        Engine::GameObject* go = Scene().Find(name);
        if (!go) {
            ADD_FAILURE() << "the sandbox has no object named '" << name << "'";
            throw std::runtime_error("missing object " + name);
        }
        return *go;
    }
    Gameplay::Game::View::PlayerView& Hero() {
        return *Scene().FindObjectOfType<Gameplay::Game::View::PlayerView>(true);
    }
    Gameplay::Game::ECS::GameEntity& Player() { return *Hero().Entity(); }
    Engine::Vector2 Velocity() { return Hero().gameObject().GetComponent<Engine::Rigidbody2D>()->Velocity(); }
    Engine::Vector2 Position() { return Hero().transform().Position(); }

    /// Keys held (or released) from the next frame on: that frame sees them go down (up).
    void Hold(Engine::Key key, bool held = true) { _keys[key] = held; }
    /// Replaces the per-frame script (runs after input is polled, before the updates).
    void Script(std::function<void()> script) { _script = std::move(script); }
    void Frame() { _game.Frame(); }
    /// Runs frames until `done` holds after one (true) or `limit` frames ran (false).
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
    void Frames(int n, const std::function<void()>& afterEach = {}) {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (afterEach)
                afterEach();
        }
    }
    /// Puts the hero at (x, standing on the floor) at rest; the body follows before the next step.
    void PlaceOnFloor(float x) {
        Hero().transform().SetPosition({x, 0.37f});
        Hero().gameObject().GetComponent<Engine::Rigidbody2D>()->SetVelocity({0, 0});
    }

    App::Game& Game() { return _game; }

private:
    App::Game _game;
    std::function<void()> _script;
    std::map<Engine::Key, bool> _keys;
};

} // namespace SandboxTest
