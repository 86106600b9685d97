/*
 * Checks which systems the installer puts in each list and in what order, then what
 * initialisation, a full tick and a tear-down leave in the context. The order carries behaviour
 * that the other tests rely on. Input comes before the systems that act on it, the jump after the
 * movement whose horizontal speed it clears, and the ice cap after both. The probes follow the
 * systems that use their results, which therefore see them one frame later.
 */
#include "HeroFixture.h"
#include "simulation/AnimationMoveSystem.h"
#include "simulation/AnimationOnGroundSystem.h"
#include "simulation/CheckPlayerOnGroundSystem.h"
#include "simulation/CleanupSystem.h"
#include "simulation/CrouchSystem.h"
#include "simulation/DetectPlayerJumpPressedSystem.h"
#include "simulation/DetectWallOnHeadSystem.h"
#include "simulation/EndGameSystem.h"
#include "simulation/IceSystem.h"
#include "simulation/InitGameConfigSystem.h"
#include "simulation/InputSystem.h"
#include "simulation/JumpSystem.h"
#include "simulation/PlayerMovementSystem.h"
#include "simulation/SetInitialPositionSystem.h"
#include "simulation/ViewSystem.h"
#include "world/GameCleanupSystems.h"
#include "world/GameEventSystems.h"

#include <typeindex>

using namespace HeroFixture;

namespace {

std::vector<std::type_index> TypesOf(const std::vector<Ecs::ISystem*>& systems) {
    std::vector<std::type_index> types;
    // Dereferencing gives the type of the actual system; typeid of the pointer itself would be the
    // same for all entries.
    for (Ecs::ISystem* s : systems)
        types.emplace_back(typeid(*s));
    return types;
}

} // namespace

using Installer = Hero;

TEST_F(Installer, RegistersTheSystemsInTheirFrameOrder) {
    // Vectors compare by length and position, so a system added, dropped or moved fails here.
    EXPECT_EQ(
        TypesOf(container.ResolveAll<Ecs::ISystem>(installer->UpdateSystemsId())),
        (std::vector<std::type_index>{
            typeid(SetInitialPositionSystem), typeid(ViewSystem), typeid(InputSystem),
            typeid(AnimationMoveSystem), typeid(AnimationOnGroundSystem),
            typeid(DetectPlayerJumpPressedSystem), typeid(PlayerMovementSystem), typeid(JumpSystem),
            typeid(CrouchSystem), typeid(CheckPlayerOnGroundSystem), typeid(DetectWallOnHeadSystem),
            typeid(EndGameSystem), typeid(IceSystem), typeid(GameEventSystems), typeid(GameCleanupSystems)}));
    EXPECT_EQ(TypesOf(container.ResolveAll<Ecs::ISystem>(installer->CommonSystemsId())),
              (std::vector<std::type_index>{typeid(InitGameConfigSystem), typeid(CleanupSystem)}));
    EXPECT_TRUE(container.ResolveAll<Ecs::ISystem>(installer->FixedUpdateSystemsId()).empty());
}

TEST_F(Installer, InitialisationMakesTheConfiguration) {
    const GameConfigComponent& config = context().gameConfig();
    EXPECT_EQ(config.PlayerSpeed, 5);
    EXPECT_EQ(config.PlayerSpeedStrengthen, 10);
    EXPECT_EQ(config.JumpSpeed, 8);
    EXPECT_EQ(config.JumpSpeedStrengthen, 14);
}

// The direction event and the destroy clean-up run as the last members of the tick.
TEST_F(Installer, FeatureListsRunAtTheEndOfTheTick) {
    struct Listener : IDirectionListener {
        std::vector<float> told;
        void OnDirection(GameEntity*, Vector2 v) override { told.push_back(v.x); }
    } listener;
    player->AddDirectionListener(&listener);
    // The player starts facing 1, so -1 is a change of direction that has to be reported within
    // this tick.
    input.movement = -1;
    GameEntity* doomed = context().CreateEntity();
    doomed->isDestroy(true);
    Frame();
    EXPECT_EQ(listener.told, std::vector<float>{-1});
    EXPECT_FALSE(context().HasEntity(doomed));
    // The listener is a local and ends with this function, before the fixture's tear-down, so the
    // player must let go of it here.
    player->RemoveDirectionListener(&listener, true);
}

// Tearing the scene down empties the shared game context for the next scene, and the ended
// scene's systems stop gathering.
TEST_F(Installer, TearDownEmptiesTheContext) {
    Frame();
    // Index 6 is the place of PlayerMovementSystem in the frame order. If the order changes, the
    // cast gives null and the assertion stops the test.
    auto* movement = dynamic_cast<PlayerMovementSystem*>(
        container.ResolveAll<Ecs::ISystem>(installer->UpdateSystemsId())[6]);
    ASSERT_NE(movement, nullptr);
    // The system and the context are both read again below, so disposing must not free them.
    container.Dispose();
    EXPECT_EQ(context().count(), 0);
    EXPECT_EQ(context().playerEntity(), nullptr);
    EXPECT_EQ(context().gameConfigEntity(), nullptr);
    // A new Input after the tear-down must no longer reach the movement system's collector.
    context().CreateEntity()->ReplaceInput(1);
    EXPECT_EQ(movement->collector().count(), 0);
}
