/*
 * Binds the fakes into a container, lets the installer add the systems, then creates one player
 * whose components point at the same fakes. A test sets the input, the solids or the body, calls
 * Frame() and reads the outcome from the fakes or the entity. Entities live in the shared Contexts
 * instance, which is replaced on construction and dropped on destruction, and the static clock is
 * reset at both ends, so tests start alike. Test files give Hero an alias, which becomes the suite
 * name.
 */
#pragma once

// The hero's systems in a container of their own, driving a hand-built player entity through
// fakes of its body, animator and view. Each Frame() is one update tick.

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/IOverlapQuery.h"
#include "simulation/HeroSystemsInstaller.h"
#include "simulation/IInputService.h"
#include "simulation/IViewService.h"
#include "world/Contexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace HeroFixture {

using namespace Gameplay::Game::ECS;
namespace Input = Gameplay::Game::Input;
namespace Services = Gameplay::Game::Services;

inline constexpr float Dt = 1.0f / 60.0f;

// Nothing integrates this body: there is no gravity, the velocity stays as last written, and the
// probe points do not follow it.
struct FakeBody : IPhysicController {
    Vector2 velocity;
    Vector2 ground{0, 0};
    Vector2 headUp{0, 1};
    Vector2 headDown{0, 0.6f};
    Vector2 GroundPosition() const override { return ground; }
    Vector2 WallDetectorUp() const override { return headUp; }
    Vector2 WallDetectorDown() const override { return headDown; }
    Vector2 Velocity() const override { return velocity; }
    void SetVelocity(Vector2 v) override { velocity = v; }
};

// Keeps each write in order instead of the latest value per parameter, so a test can count writes
// too.
struct FakeAnimator : IAnimatorController {
    std::vector<std::pair<int, bool>> bools;
    std::vector<std::pair<int, float>> floats;
    std::vector<int> triggers;
    void SetTrigger(int hash) override { triggers.push_back(hash); }
    void SetBool(int hash, bool value) override { bools.emplace_back(hash, value); }
    void SetFloat(int hash, float value) override { floats.emplace_back(hash, value); }
    /// The last value set for the parameter; fails the test when never set.
    bool Bool(int hash) const {
        // Searches from the newest write backwards, so the first match is the current value.
        for (auto it = bools.rbegin(); it != bools.rend(); ++it)
            if (it->first == hash)
                return it->second;
        ADD_FAILURE() << "bool parameter never set";
        return false;
    }
    float Float(int hash) const {
        for (auto it = floats.rbegin(); it != floats.rend(); ++it)
            if (it->first == hash)
                return it->second;
        // NAN equals nothing, so a parameter that was never set cannot pass an equality check
        // either.
        ADD_FAILURE() << "float parameter never set";
        return NAN;
    }
};

struct FakeView : IViewController {
    Vector2 position;
    int destroyed = 0;
    Vector2 Position() const override { return position; }
    void SetPosition(Vector2 p) override { position = p; }
    // Only counts, so the view stays usable and a repeated call shows up.
    void Destroy() override { ++destroyed; }
};

/// Controls as a pad input reports them: everything held.
struct FakeInput : Input::IInputService {
    float movement = 0;
    bool jump = false, interact = false, crouch = false, strengthen = false;
    float Movement() override { return movement; }
    bool IsJumpButtonDown() override { return jump; }
    bool IsInteractButtonDown() override { return interact; }
    bool IsCrouchButtonDown() override { return crouch; }
    // True in every frame without crouch held, not just in the frame of the release.
    bool IsCrouchButtonUp() override { return !crouch; }
    bool IsStrengthenButtonDown() override { return strengthen; }
};

struct FakeViewService : Services::IViewService {
    std::vector<std::string> loaded;
    bool fail = false;
    void LoadAsset(IGameContext&, GameEntity*, const std::string& path) override {
        // Recorded before the possible throw, so a failed load is listed too. The entity gets no
        // view from this fake.
        loaded.push_back(path);
        if (fail)
            throw std::runtime_error("no template " + path);
    }
};

/// Solid circles: a query finds the first whose layer is in the mask and which the query
/// circle touches.
struct FakeQuery : Engine::IOverlapQuery {
    struct Solid {
        Vector2 centre;
        float radius;
        int layer;
        Engine::GameObject* object;
    };
    std::vector<Solid> solids;
    int queries = 0;
    // Counts the call even when nothing is hit. Touching counts as a hit, and among several hits
    // the order in solids decides.
    Engine::GameObject* OverlapCircle(Engine::Vector2 c, float r, Engine::LayerMask mask) override {
        ++queries;
        for (const Solid& s : solids) {
            const float dx = s.centre.x - c.x, dy = s.centre.y - c.y;
            if (mask.Contains(s.layer) && std::sqrt(dx * dx + dy * dy) <= s.radius + r)
                return s.object;
        }
        return nullptr;
    }
};

inline constexpr int GroundLayer = 3;
// One bit per layer: layer 3 gives 1 << 3 = 8. Both detectors of the player use this mask, and
// SetSolid places its circles on the same layer.
inline constexpr LayerMask WhatIsGround = 1u << GroundLayer;

class TestInstaller : public Gameplay::Game::Installers::HeroSystemsInstaller {
public:
    void InstallBindings(Di::DiContainer& c) override {
        BindSharedContexts(c);
        InstallHeroSystems(c);
        // The qualified name calls the base version directly; without it the call would come back
        // to this override and never end.
        EcsInstaller::InstallBindings(c);
    }
};

class Hero : public ::testing::Test {
protected:
    // The fresh Contexts goes in before the installer binds the shared one, so systems and tests
    // work on the same instance. Initialize comes before the first frame because it makes the
    // configuration, without which InputSystem throws as soon as there is a player.
    Hero() {
        Engine::Time::Reset();
        Contexts::sharedInstance(std::make_shared<Contexts>());
        container.Bind<Input::IInputService>().FromInstance(&input);
        container.Bind<Services::IViewService>().FromInstance(&views);
        container.Bind<Engine::IOverlapQuery>().FromInstance(&query);
        installer = &scene.CreateGameObject("Installer").AddComponent<TestInstaller>();
        installer->InstallBindings(container);
        container.BuildRoots();
        container.Initialize();

        player = context().CreateEntity();
        player->AddView(&view);
        player->isPlayer(true);
        player->AddAccelerationTimeAirborne(0.1f);
        player->AddAccelerationTimeGrounded(0.1f);
        player->AddDirection(Vector2(1, 0));
        player->AddPhysic(&body);
        player->AddGroundDetector(0.03f, WhatIsGround);
        player->AddWallDetector(0.03f, WhatIsGround);
        player->AddAnimator(&animator);
        player->AddSpeed(5);
        // Caps the horizontal speed while the player has an IceCounter; without one it still
        // reaches 5.
        player->AddIce(2);
    }
    // Disposing empties the game context, so it has to happen while the shared instance still
    // exists. A test may have disposed the container already, which makes this the second call.
    ~Hero() override {
        container.Dispose();
        Contexts::sharedInstance(nullptr);
        Engine::Time::Reset();
    }

    GameContext& context() { return Contexts::sharedInstance().game(); }

    // The clock moves first, so the systems see this frame's delta. The probes run late in the
    // tick: a solid changed before the call is found during it, but affects jumping and standing
    // up from the next frame on.
    void Frame(float dt = Dt) {
        Engine::Time::BeginFrame(dt);
        container.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    /// A floor under the ground probe, and a ceiling at the upper head probe.
    void SetFloor(bool present) { SetSolid(floor, Vector2(0, -0.5f), 0.5f, present); }
    // The circle reaches down to 1.2 - 0.2 = 1, the height of the upper probe. The lower one at
    // 0.6 stays clear for query radii below 0.4.
    void SetCeiling(bool present) { SetSolid(ceiling, Vector2(0, 1.2f), 0.2f, present); }

    // The container is bound to the addresses of these fakes, so they are declared before it and
    // destroyed after it.
    FakeInput input;
    FakeViewService views;
    FakeQuery query;
    FakeBody body;
    FakeAnimator animator;
    FakeView view;
    Engine::Scene scene{"Hero"};
    // Created from scene, so it must stay declared below it: members are initialised in
    // declaration order.
    Engine::GameObject& floor = scene.CreateGameObject("Floor");
    Engine::GameObject& ceiling = scene.CreateGameObject("Ceiling");
    Di::DiContainer container;
    TestInstaller* installer = nullptr;
    GameEntity* player = nullptr;

private:
    // Drops the object's earlier entry first, so repeated calls leave one circle at most. A new
    // one goes to the end, where solids already listed win over it in a query.
    void SetSolid(Engine::GameObject& object, Vector2 centre, float radius, bool present) {
        std::erase_if(query.solids, [&](const FakeQuery::Solid& s) { return s.object == &object; });
        if (present)
            query.solids.push_back({centre, radius, GroundLayer, &object});
    }
};

} // namespace HeroFixture
