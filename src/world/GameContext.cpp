/*
 * Sets up the context with the game's component table and manages the entities that are meant to
 * exist at most once. Lookups go through Single, which fetches a group on first use and keeps its
 * pointer in the caller's cache field. Setters check for an existing holder before creating an
 * entity, while removers pass the lookup through Require and then destroy the entity found.
 */
#include "world/GameContext.h"

#include "world/GameMatcher.h"

#include <string>

namespace Gameplay::Game::ECS {

namespace {

Ecs::ContextInfo GameContextInfo() {
    Ecs::ContextInfo info;
    info.name = "Game";
    info.componentNames.assign(GameComponentsLookup::componentNames.begin(),
                               GameComponentsLookup::componentNames.end());
    info.componentTypes.assign(GameComponentsLookup::componentTypes.begin(),
                               GameComponentsLookup::componentTypes.end());
    return info;
}

// The index must be valid for the component table, because it subscripts componentTypes unchecked.
// With "GameConfig" the message starts "Could not set GameConfig!" and the hint ends with
// "context.ReplaceGameConfig()".
[[noreturn]] void ThrowAlreadySet(const std::string& context, const char* name, const char* accessor,
                                  int index) {
    throw Ecs::UniqueComponentException(
        std::string("Could not set ") + name + "!\n" + context + " already has an entity with " +
            std::string(GameComponentsLookup::componentTypes[static_cast<std::size_t>(index)].FullName) + "!",
        std::string("You should check if the context already has a ") + accessor +
            " before setting it or use context.Replace" + name + "().");
}

} // namespace

GameContext::GameContext()
    : Ecs::Context<GameEntity>(GameComponentsLookup::TotalComponents, 0, GameContextInfo(), true) {}

// The cache is a reference to the pointer, so the assignment below fills the caller's member and
// later calls skip the matcher and group lookup.
GameEntity* GameContext::Single(Ecs::Group<GameEntity>*& cache, int index) {
    if (!cache) {
        const Ecs::Matcher* matcher = nullptr;
        switch (index) {
        case GameComponentsLookup::Player:
            matcher = &GameMatcher::Player();
            break;
        case GameComponentsLookup::GameConfig:
            matcher = &GameMatcher::GameConfig();
            break;
        // Every index without its own case gets the Input group, so another unique component needs
        // a case here or its cache would hold the wrong group.
        default:
            matcher = &GameMatcher::Input();
            break;
        }
        cache = &GetGroup(*matcher);
    }
    return cache->GetSingleEntity();
}

// Turns a null lookup result into an exception, so callers can dereference the result directly.
GameEntity* GameContext::Require(GameEntity* entity, const char* name) {
    if (!entity) {
        throw Ecs::EntityDoesNotHaveComponentException(std::string("Cannot read ") + name + ": context " +
                                                           contextInfo().name + " has no entity with it.",
                                                       std::string("Check context.has") + name +
                                                           "() before reading it.");
    }
    return entity;
}

GameEntity* GameContext::SetGameConfig(float newPlayerSpeed, float newPlayerSpeedStrengthen,
                                       float newJumpSpeed, float newJumpSpeedStrengthen) {
    // Checked before CreateEntity, so a refused call leaves no extra entity behind.
    if (hasGameConfig())
        ThrowAlreadySet(contextInfo().name, "GameConfig", "gameConfigEntity",
                        GameComponentsLookup::GameConfig);
    GameEntity* entity = CreateEntity();
    entity->AddGameConfig(newPlayerSpeed, newPlayerSpeedStrengthen, newJumpSpeed, newJumpSpeedStrengthen);
    return entity;
}

void GameContext::ReplaceGameConfig(float newPlayerSpeed, float newPlayerSpeedStrengthen, float newJumpSpeed,
                                    float newJumpSpeedStrengthen) {
    // Updating keeps the same entity and whatever else it carries; only the fallback creates one.
    if (GameEntity* entity = gameConfigEntity())
        entity->ReplaceGameConfig(newPlayerSpeed, newPlayerSpeedStrengthen, newJumpSpeed,
                                  newJumpSpeedStrengthen);
    else
        SetGameConfig(newPlayerSpeed, newPlayerSpeedStrengthen, newJumpSpeed, newJumpSpeedStrengthen);
}

void GameContext::RemoveGameConfig() {
    // Throws when no entity has the component, unlike isPlayer(false), which does nothing in that
    // case.
    Require(gameConfigEntity(), "GameConfig")->Destroy();
}

GameEntity* GameContext::SetInput(float newValue) {
    if (hasInput())
        ThrowAlreadySet(contextInfo().name, "Input", "inputEntity", GameComponentsLookup::Input);
    GameEntity* entity = CreateEntity();
    entity->AddInput(newValue);
    return entity;
}

void GameContext::ReplaceInput(float newValue) {
    if (GameEntity* entity = inputEntity())
        entity->ReplaceInput(newValue);
    else
        SetInput(newValue);
}

void GameContext::RemoveInput() {
    Require(inputEntity(), "Input")->Destroy();
}

// Acts only when the requested state differs from the current one: a second isPlayer(true) keeps
// the existing player.
void GameContext::isPlayer(bool value) {
    GameEntity* entity = playerEntity();
    if (value && !entity)
        CreateEntity()->isPlayer(true);
    else if (!value && entity)
        entity->Destroy();
}

} // namespace Gameplay::Game::ECS
