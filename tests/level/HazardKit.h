#pragma once

// A small scene for the level objects' tests: a container with the signal bus and both
// run signals, a sound service over two sources, a stand-in hero (a dynamic box with a
// player view) and a frame loop in the frame's real order.

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/GameObject.h"
#include "engine/MemoryPreferences.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/DeathSignal.h"
#include "level/IPlayerView.h"
#include "level/LevelNumber.h"
#include "level/WinSignal.h"
#include "services/SoundService.h"
#include "tween/Manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HazardKit {

inline constexpr float Dt = 1.0f / 60.0f;

/// The hero as level objects see it.
class FakePlayer : public Engine::Component, public Gameplay::Game::View::IPlayerView {
public:
    Gameplay::Game::ECS::GameEntity* Entity() const override { return nullptr; }
};

inline std::shared_ptr<const Engine::AudioClip> Tone(const char* name, float seconds = 0.5f) {
    return Engine::AudioClip::FromSamples(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(22050 * seconds), 1500), 22050);
}

struct World {
    Engine::Scene scene{"hazards"};
    Di::DiContainer container;
    Engine::MemoryPreferences preferences;
    Tween::Manager tweens;
    Gameplay::Common::SoundService* sound = nullptr;
    Engine::AudioSource* effects = nullptr;
    std::vector<Gameplay::Game::DeathSignal> deaths;
    std::vector<Gameplay::Game::WinSignal> wins;
    Di::SignalBus::Token deathToken, winToken;

    explicit World(int level = 3) {
        Engine::Time::Reset();
        container.SetScene(&scene);
        container.Bind<Di::SignalBus>().AsSingle();
        container.Bind<int>().WithId(Gameplay::Game::LevelNumberId::Value).FromInstance(level);
        container.Bind<Tween::Manager>().FromInstance(&tweens);
        container.Bind<Engine::IPreferences>().FromInstance(static_cast<Engine::IPreferences*>(&preferences));
        auto& bus = container.Resolve<Di::SignalBus>();
        bus.DeclareSignal<Gameplay::Game::DeathSignal>();
        bus.DeclareSignal<Gameplay::Game::WinSignal>();
        deathToken = bus.Subscribe<Gameplay::Game::DeathSignal>(
            [this](const Gameplay::Game::DeathSignal& s) { deaths.push_back(s); });
        winToken = bus.Subscribe<Gameplay::Game::WinSignal>(
            [this](const Gameplay::Game::WinSignal& s) { wins.push_back(s); });

        scene.HoldAwake();
        auto& go = scene.CreateGameObject("Sound");
        auto& bg = go.AddComponent<Engine::AudioSource>();
        effects = &go.AddComponent<Engine::AudioSource>();
        sound = &go.AddComponent<Gameplay::Common::SoundService>();
        sound->SetSources(&bg, effects);
        using Gameplay::Common::SoundEffect;
        sound->sounds = {{SoundEffect::DeathFromOven, Tone("oven death")},
                         {SoundEffect::DeathFromSaw, Tone("saw death")},
                         {SoundEffect::DeathFromFork, Tone("fork death")},
                         {SoundEffect::Death, Tone("death")}};
        container.Bind<Gameplay::Common::SoundService>().FromInstance(sound);
        container.InjectGameObject(go);
        scene.ReleaseAwake();
    }
    ~World() {
        auto& bus = container.Resolve<Di::SignalBus>();
        bus.Unsubscribe(deathToken);
        bus.Unsubscribe(winToken);
    }

    /// A hero-sized dynamic box with the player view, floating (no gravity).
    Engine::GameObject& Player(Engine::Vector2 at) {
        auto& go = scene.CreateGameObject("Hero");
        go.transform().SetPosition(at);
        auto& body = go.AddComponent<Engine::Rigidbody2D>();
        body.SetBodyType(Engine::RigidbodyType2D::Dynamic);
        body.SetGravityScale(0);
        go.AddComponent<Engine::BoxCollider2D>().SetSize({1.0f, 0.5f});
        go.AddComponent<FakePlayer>();
        return go;
    }

    /// Instantiates through the container (injected, then awake), as a level does.
    template <class F> Engine::GameObject& Make(F&& build) {
        return container.Instantiate([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            return build(s, parent);
        });
    }

    /// One frame in the game loop's order: physics step and contacts, updates, routines,
    /// tweens, late updates, end of frame.
    void Frame(float dt = Dt) {
        Engine::Time::BeginFrame(dt);
        Engine::PhysicsWorld::StepScene(scene, Engine::Time::DeltaTime());
        scene.StartPending();
        scene.Update();
        scene.RunRoutines(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        scene.LateUpdate();
        scene.EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Frames until `done` holds after one (true) or `limit` frames ran (false).
    template <class F> bool FramesUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }
};

} // namespace HazardKit
