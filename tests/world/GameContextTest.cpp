/*
 * Checks how the game context treats components that may exist on only one entity, how matchers
 * are cached and combined, and how contexts are reset or emptied for reuse. Most tests build their
 * own Contexts, so entity counts start from zero; the test of the shared holder has to clear it
 * before and after instead. The entity count is checked repeatedly, since it shows whether a call
 * created, reused or destroyed an entity.
 */
#include "world/Contexts.h"
#include "world/GameMatcher.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::ECS;

// Runs each setter twice on a new context. The first call creates the entity; the second must
// throw with the exact message and hint.
TEST(GameContext, SetOfAnExistingUniqueComponentFailsWithItsMessage) {
    struct Case {
        std::function<void(GameContext&)> set;
        std::string message;
        std::string hint;
    };
    const Case cases[] = {
        {[](GameContext& g) { g.SetGameConfig(1, 2, 3, 4); },
         "Could not set GameConfig!\nGame already has an entity with "
         "Gameplay.Game.ECS.Feature.Movement.Component.GameConfigComponent!",
         "You should check if the context already has a gameConfigEntity before setting it or use "
         "context.ReplaceGameConfig()."},
        {[](GameContext& g) { g.SetInput(0.5f); },
         "Could not set Input!\nGame already has an entity with "
         "Gameplay.Game.ECS.Feature.Input.Component.InputComponent!",
         "You should check if the context already has a inputEntity before setting it or use "
         "context.ReplaceInput()."},
    };
    for (const auto& c : cases) {
        Contexts contexts;
        GameContext& game = contexts.game();
        c.set(game);
        try {
            c.set(game);
            // Reached only if the second set did not throw. It records the failure without
            // stopping, so the other cases still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Ecs::EcsException& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.Hint(), c.hint);
        }
        // The refused call must not leave a second, half-made entity behind.
        EXPECT_EQ(game.count(), 1);
    }
}

TEST(GameContext, UniqueAccessors) {
    Contexts contexts;
    GameContext& game = contexts.game();
    EXPECT_FALSE(game.hasGameConfig());
    EXPECT_EQ(game.gameConfigEntity(), nullptr);
    GameEntity* config = game.SetGameConfig(5, 8, 10, 12);
    EXPECT_EQ(game.gameConfigEntity(), config);
    // Replacing while an entity holds the config updates that entity, so the count below stays at
    // 1.
    game.ReplaceGameConfig(6, 8, 10, 12);
    EXPECT_EQ(game.gameConfig().PlayerSpeed, 6);
    EXPECT_EQ(game.count(), 1);
    // A second component on the same entity shows that removing the config destroys the entity and
    // does not merely detach one component.
    config->AddSpeed(1);
    game.RemoveGameConfig(); // the whole entity goes
    // The pointer is used only for an identity lookup here; the entity is already destroyed and
    // must not be read.
    EXPECT_FALSE(game.HasEntity(config));
    EXPECT_EQ(game.count(), 0);
    EXPECT_THROW(game.RemoveGameConfig(), Ecs::EntityDoesNotHaveComponentException);

    game.ReplaceInput(0.5f); // none yet: a new entity
    ASSERT_EQ(game.count(), 1);
    game.RemoveInput();
    GameEntity* player = game.CreateEntity();
    player->isPlayer(true);
    player->ReplaceInput(1); // the player becomes the input entity
    // The context finds the input by component, not by who created it, so this writes to the
    // player's entity and creates nothing.
    game.ReplaceInput(-1);
    EXPECT_EQ(game.inputEntity(), player);
    EXPECT_EQ(player->input().Value, -1);
    EXPECT_EQ(game.count(), 1);
}

TEST(GameContext, PlayerFlagOnTheContext) {
    Contexts contexts;
    GameContext& game = contexts.game();
    game.isPlayer(false); // none: nothing
    EXPECT_EQ(game.count(), 0);
    game.isPlayer(true);
    GameEntity* player = game.playerEntity();
    ASSERT_NE(player, nullptr);
    // Gives the player a second component, so the Speed group can later show that the whole entity
    // went.
    player->AddSpeed(5);
    game.isPlayer(true); // already one: nothing
    EXPECT_EQ(game.count(), 1);
    game.isPlayer(false); // destroys it with its other components
    EXPECT_FALSE(game.HasEntity(player));
    EXPECT_EQ(game.GetGroup(GameMatcher::Speed()).count(), 0);

    // Setting the flag on entities directly bypasses the context's single-player rule. The clash
    // surfaces only when the one player is asked for.
    game.CreateEntity()->isPlayer(true);
    game.CreateEntity()->isPlayer(true);
    EXPECT_THROW(game.playerEntity(), Ecs::GroupSingleEntityException);
}

TEST(GameMatcher, CachedNamedAndCombinable) {
    // Equal addresses, not just equal values, prove that the matcher is built once and then
    // reused.
    EXPECT_EQ(&GameMatcher::Direction(), &GameMatcher::Direction());
    EXPECT_EQ(GameMatcher::Direction().ToString(), "AllOf(Direction)");
    // Three matchers in one order and three indices in another must give equal results, so neither
    // the argument form nor the order matters.
    const auto m = GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::Animator(), GameMatcher::Input()});
    EXPECT_EQ(m, GameMatcher::AllOf({GameComponentsLookup::Input, GameComponentsLookup::Physic,
                                     GameComponentsLookup::Animator}));
    EXPECT_EQ(m.ToString(), "AllOf(Animator, Input, Physic)");
    EXPECT_EQ(GameMatcher::AnyOf({GameMatcher::Ground(), GameMatcher::Wall()}).ToString(),
              "AnyOf(Ground, Wall)");
}

TEST(Contexts, HolderAndReset) {
    // Drops any shared instance an earlier test may have left, so the next call makes a new one.
    Contexts::sharedInstance(nullptr);
    Contexts& shared = Contexts::sharedInstance();
    EXPECT_EQ(&shared, &Contexts::sharedInstance());
    auto all = shared.allContexts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->contextInfo().name, "Game");
    EXPECT_EQ(all[1]->contextInfo().name, "Input");
    EXPECT_EQ(shared.input().totalComponents(), 0);
    EXPECT_EQ(shared.game().totalComponents(), 24);

    shared.game().CreateEntity()->isPlayer(true);
    shared.input().CreateEntity();
    shared.Reset();
    EXPECT_EQ(shared.game().count(), 0);
    EXPECT_EQ(shared.input().count(), 0);
    EXPECT_EQ(shared.game().playerEntity(), nullptr);
    // Reset also restarts the numbering: the player took index 0 before it, and the next entity
    // gets 0 again.
    EXPECT_EQ(shared.game().CreateEntity()->creationIndex(), 0);
    // Leaves no shared state for the tests that follow.
    Contexts::sharedInstance(nullptr);
}

TEST(GameContext, EmptiedBetweenLevelsAndReusedByTheNextScene) {
    Contexts contexts;
    GameContext& game = contexts.game();
    // Made before the tear-down, so it is subscribed to the Input group when the handlers are
    // dropped.
    auto endedSceneCollector = game.CreateCollector(GameMatcher::Input());
    GameEntity* player = game.CreateEntity();
    player->isPlayer(true);
    player->AddInput(0);
    game.SetGameConfig(5, 8, 10, 12);

    // What the tear-down of a game scene does: destroy a snapshot of the entities, then drop
    // every subscription.
    std::vector<GameEntity*> snapshot;
    // Destroying an entity changes the context's own collection, so the loop runs over a copy of
    // the pointers.
    game.GetEntities(snapshot);
    for (GameEntity* e : snapshot)
        e->Destroy();
    game.RemoveAllEventHandlers();
    EXPECT_EQ(game.count(), 0);
    EXPECT_EQ(game.playerEntity(), nullptr);
    EXPECT_EQ(game.gameConfigEntity(), nullptr);

    // The next scene's systems get the same, still maintained, groups.
    auto nextSceneCollector = game.CreateCollector(GameMatcher::Input());
    // Empties what was gathered before the tear-down. The count of 0 further down then proves that
    // this collector hears nothing of the new scene.
    endedSceneCollector->ClearCollectedEntities();
    GameEntity* next = game.CreateEntity();
    next->isPlayer(true);
    next->ReplaceInput(1);
    EXPECT_EQ(game.playerEntity(), next);
    EXPECT_EQ(endedSceneCollector->count(), 0);
    EXPECT_EQ(nextSceneCollector->count(), 1);
}
