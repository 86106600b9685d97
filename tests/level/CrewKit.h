/*
 * Builds a crew scene in one constructor and then steps it frame by frame for a test. The signals
 * and the level data go into the container before the crew prefab is made from it, and a first
 * frame starts the members. Tap feeds the pointer through the input hook that Frame calls. Time
 * and Input are static, so they are reset at both ends and one scene should be alive at a time.
 */
#pragma once

// The crew prefab made through a container as a level makes it, with a UI camera, and
// frames driven by hand: physics step, input, updates.

#include "di/DiContainer.h"
#include "di/SignalBusInstaller.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"
#include "level/CockroachContainer.h"
#include "level/CockroachItem.h"
#include "level/DeathSignal.h"
#include "level/LevelData.h"
#include "level/WinSignal.h"

#include <functional>
#include <string>

namespace CrewKit {

struct CrewScene {
    Di::DiContainer container; // outlives the scene: members leave the bus before it goes
    Engine::Scene scene{"crew"};
    Engine::Camera* ui = nullptr;
    Gameplay::Game::View::CockroachContainer* crew = nullptr;
    // Called by Frame between Input::BeginFrame and the scene's Update, so the components see the
    // change in that same frame. Empty means that the pointer is left as it was.
    std::function<void()> input;

    explicit CrewScene(int cockroachCount, std::string level = "Pantry") {
        Engine::Time::Reset();
        Engine::Input::Reset();
        Engine::UiInput::Reset();
        container.SetScene(&scene);
        Di::SignalBusInstaller::Install(container);
        Di::DeclareSignal<Gameplay::Game::WinSignal>(container);
        Di::DeclareSignal<Gameplay::Game::DeathSignal>(container);
        container.Bind<Gameplay::Game::LevelData>().FromInstance(
            Gameplay::Game::LevelData{std::move(level), "", cockroachCount, {}});
        auto& gameplay = scene.CreateGameObject("Gameplay Camera");
        gameplay.SetTag("GamePlayCamera");
        // Layers 0 to 4; the UI camera below takes 5 to 7, so no layer is drawn by both.
        gameplay.AddComponent<Engine::Camera>().SetCullingMask(0x1f);
        auto& camera = scene.CreateGameObject("UI Camera");
        camera.transform().SetPosition({0, -50});
        ui = &camera.AddComponent<Engine::Camera>();
        ui->SetOrthographicSize(4);
        ui->SetCullingMask((1u << 5) | (1u << 6) | (1u << 7));
        crew = container.Instantiate(*Engine::Prefab::Named("Crew"))
                   .GetComponent<Gameplay::Game::View::CockroachContainer>();
        Frame();
    }
    ~CrewScene() {
        Engine::Input::Reset();
        Engine::Time::Reset();
    }

    // The index is checked: at() throws when the crew has no such member.
    Gameplay::Game::View::CockroachItem& Member(int i) {
        return *crew->Cockroaches().at(static_cast<std::size_t>(i));
    }
    Engine::Vector2 Screen(Engine::Vector2 world) const { return ui->WorldToScreenPoint(world); }

    void Frame() {
        Engine::Time::BeginFrame(1.0f / 60);
        Engine::PhysicsWorld::StepScene(scene, Engine::Time::DeltaTime());
        Engine::Input::BeginFrame();
        if (input)
            input();
        scene.StartPending();
        scene.Update();
        scene.LateUpdate();
        scene.EndFrame();
    }
    /// Pointer down at `world` this frame; up the next.
    void Tap(Engine::Vector2 world) {
        // The screen point is worked out once, so the release lands where the press did even if
        // the member has moved in between.
        Engine::Vector2 at = Screen(world);
        input = [at] { Engine::Input::SetPointer(true, at); };
        Frame();
        input = [at] { Engine::Input::SetPointer(false, at); };
        Frame();
        // Without this, later frames would go on sending the release.
        input = {};
    }
};

} // namespace CrewKit
