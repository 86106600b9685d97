/*
 * Checks the wiring between the hero prefab's PlayerView and its entity. HeroScene binds the
 * context, input and tweens in a container and instantiates the prefab through it. The tests then
 * call the view's direction, trigger and destroy handlers directly, without a game loop, and read
 * the effect from the entity, the transforms or the levers.
 */
#include "di/DiContainer.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Switcher.h"
#include "simulation/IInputService.h"
#include "simulation/PlayerView.h"
#include "tween/Manager.h"
#include "world/GameContext.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game;
using Gameplay::Game::View::PlayerView;
using Gameplay::Game::View::Switcher;

namespace {

class NoInput : public Input::IInputService {
public:
    float Movement() override { return 0; }
    bool IsJumpButtonDown() override { return false; }
    bool IsInteractButtonDown() override { return false; }
    bool IsCrouchButtonDown() override { return false; }
    // The one query that answers true: the crouch button reads as released on every call.
    bool IsCrouchButtonUp() override { return true; }
    bool IsStrengthenButtonDown() override { return false; }
};

// The hero prefab made through a container, as a level makes it.
struct HeroScene {
    // The container is given plain pointers to context, input and tweens, so these are declared
    // first and destroyed last.
    ECS::GameContext context;
    NoInput input;
    Tween::Manager tweens;
    Engine::Scene scene{"bridge"};
    Di::DiContainer container;
    PlayerView* view = nullptr;

    HeroScene() {
        container.SetScene(&scene);
        container.Bind<Ecs::IContextOf<ECS::GameEntity>>().FromInstance(
            static_cast<Ecs::IContextOf<ECS::GameEntity>*>(&context));
        container.Bind<Input::IInputService>().FromInstance(static_cast<Input::IInputService*>(&input));
        container.Bind<Tween::Manager>().FromInstance(&tweens);
        // Must follow the bindings: the hero is built through the container, which can only supply
        // what is already bound.
        view = container.Instantiate(*Engine::Prefab::Named("Hero")).GetComponent<PlayerView>();
    }
    // Builds a lever by hand: a trigger collider, a Switcher, and a child object for the glow. The
    // glow is an object of its own, so it can be switched off while the lever stays active.
    Switcher& Lever(const char* name) {
        auto& go = scene.CreateGameObject(name);
        go.AddComponent<Engine::BoxCollider2D>().SetIsTrigger(true);
        auto& lever = go.AddComponent<Switcher>();
        auto& glow = scene.CreateGameObject("Glow", &go.transform());
        lever._glow = &glow.AddComponent<Engine::SpriteRenderer>();
        return lever;
    }
    Engine::Collider2D& TriggerOf(Switcher& s) { return *s.gameObject().GetComponent<Engine::Collider2D>(); }
};

} // namespace

TEST(PlayerBridge, TheHeroBecomesOnePlayerEntity) {
    HeroScene s;
    ASSERT_NE(s.view, nullptr);
    ECS::GameEntity* e = s.view->Entity();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(s.context.playerEntity(), e);
    EXPECT_EQ(e->view().Controller, static_cast<ECS::IViewController*>(s.view));
    // Exactly one listener: the view has signed up for direction changes once, not twice.
    EXPECT_EQ(e->directionListener().value.size(), 1u);
    EXPECT_EQ(e->direction().Value, ECS::Vector2(1, 0)) << "starts facing right";
    EXPECT_EQ(e->accelerationTimeGrounded().Value, 0.1f);
    EXPECT_EQ(e->accelerationTimeAirborne().Value, 0.1f);
    EXPECT_TRUE(e->hasPhysic());
    EXPECT_TRUE(e->hasAnimator());
    EXPECT_EQ(e->groundDetector().Radius, 0.03f);
    // The mask is worked out from the layer's name, so the test holds whatever number the layer
    // has.
    EXPECT_EQ(e->wallDetector().WhatIsGround, Engine::LayerMask::GetMask({"Ground"}).value);
    EXPECT_EQ(e->speed().Value, 5);
    EXPECT_EQ(e->ice().Value, 2);
}

TEST(PlayerBridge, FacingMirrorsTheHeroAndTheViewLeavesItsListenerOnDestroy) {
    HeroScene s;
    ECS::GameEntity* e = s.view->Entity();
    s.view->OnDirection(e, {-1, 0});
    EXPECT_EQ(s.view->transform().LocalScale().x, -1);
    // Half a unit to the right still gives a scale of 1, not 0.5: the sign of x sets the facing,
    // and its size does not stretch the hero.
    s.view->OnDirection(e, {0.5f, 0});
    EXPECT_EQ(s.view->transform().LocalScale().x, 1);
    s.scene.Destroy(s.view->gameObject());
    s.scene.EndFrame();
    // The entity outlives its view, so it can still be asked about the listener after the hero
    // object has gone.
    EXPECT_FALSE(e->hasDirectionListener()) << "the last listener gone, the component goes";
}

TEST(PlayerBridge, DestroyLeavesTheEarsBehindAndHidesTheHero) {
    HeroScene s;
    ASSERT_NE(s.view->playerEars, nullptr);
    Engine::Transform& ears = s.view->playerEars->transform();
    ASSERT_EQ(ears.Parent(), &s.view->transform());
    // Taken before the hero goes: unparenting must leave the ears at the same world position.
    Engine::Vector2 where = ears.Position();
    // Goes through the controller stored on the entity, so the link from entity to view is tested
    // along with the destroy.
    s.view->Entity()->view().Controller->Destroy();
    EXPECT_FALSE(s.view->gameObject().ActiveSelf());
    EXPECT_EQ(ears.Parent(), nullptr);
    EXPECT_EQ(ears.Position(), where);
    // Ears still parented to the hidden hero would be inactive in the hierarchy even with their
    // own flag on.
    EXPECT_TRUE(ears.gameObject().ActiveInHierarchy());
}

TEST(PlayerBridge, LeavingAnyLeverForgetsTheRememberedOne) {
    HeroScene s;
    Switcher& a = s.Lever("A");
    Switcher& b = s.Lever("B");
    a.CanBeActivated(true);
    b.CanBeActivated(true);
    s.view->OnTriggerEnter2D(s.TriggerOf(a));
    // The hero enters B without having left A, as with overlapping triggers, and B replaces A as
    // the remembered lever.
    s.view->OnTriggerEnter2D(s.TriggerOf(b));
    EXPECT_EQ(s.view->Interactable(), &b);
    // The lever left is A while the remembered one is B. The exit does not compare the two: it
    // clears the memory and darkens B, and A's glow is not touched.
    s.view->OnTriggerExit2D(s.TriggerOf(a));
    EXPECT_EQ(s.view->Interactable(), nullptr);
    EXPECT_TRUE(a._glow->gameObject().ActiveSelf()) << "A keeps its highlight as last set";
    EXPECT_FALSE(b._glow->gameObject().ActiveSelf()) << "the remembered lever is switched off";
}
