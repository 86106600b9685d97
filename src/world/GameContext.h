#pragma once

#include "ecs/Context.h"
#include "world/GameEntity.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// The context of the running level: name "Game", the 24 components of the table, creation
/// index from 0, every owner of an entity recorded.
///
/// Unique components (Input, GameConfig, Player) have context-level accessors: <x>Entity() is
/// the single entity of the component's group (nullptr when none; more than one is an error),
/// Set<X> makes a new entity with it (an error when one exists), Replace<X> replaces on the
/// existing entity or sets, Remove<X> destroys the whole entity.
class GameContext : public Ecs::Context<GameEntity>, public IGameContext {
public:
    GameContext();

    GameEntity* playerEntity() override { return Single(_playerGroup, GameComponentsLookup::Player); }
    GameEntity* gameConfigEntity() override {
        return Single(_gameConfigGroup, GameComponentsLookup::GameConfig);
    }
    GameEntity* inputEntity() { return Single(_inputGroup, GameComponentsLookup::Input); }

    const GameConfigComponent& gameConfig() {
        return Require(gameConfigEntity(), "GameConfig")->gameConfig();
    }
    bool hasGameConfig() { return gameConfigEntity() != nullptr; }
    GameEntity* SetGameConfig(float newPlayerSpeed, float newPlayerSpeedStrengthen, float newJumpSpeed,
                              float newJumpSpeedStrengthen);
    void ReplaceGameConfig(float newPlayerSpeed, float newPlayerSpeedStrengthen, float newJumpSpeed,
                           float newJumpSpeedStrengthen);
    void RemoveGameConfig();

    const InputComponent& input() { return Require(inputEntity(), "Input")->input(); }
    bool hasInput() { return inputEntity() != nullptr; }
    GameEntity* SetInput(float newValue);
    void ReplaceInput(float newValue);
    void RemoveInput();

    bool isPlayer() { return playerEntity() != nullptr; }
    /// true with no player: a new entity flagged Player; false with one: that entity is
    /// destroyed; anything else does nothing.
    void isPlayer(bool value);

private:
    GameEntity* Single(Ecs::Group<GameEntity>*& cache, int index);
    GameEntity* Require(GameEntity* entity, const char* name);

    Ecs::Group<GameEntity>* _playerGroup = nullptr;
    Ecs::Group<GameEntity>* _gameConfigGroup = nullptr;
    Ecs::Group<GameEntity>* _inputGroup = nullptr;
};

} // namespace Gameplay::Game::ECS
