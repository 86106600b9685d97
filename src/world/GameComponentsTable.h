#pragma once

// The one table of the game's components. Everything else (component classes, the lookup of
// indices, names and classes, entity accessors, matchers, context-level accessors of unique
// components) is expanded from it. Order is index order: append, never reorder.
//
// Every row starts (kind, Name, accessor, Class, FullName, ...):
//   kind      Plain, Unique (held by at most one entity; context-level accessors),
//             Event (changes announced to listeners) or Cleanup (destroyed at the end of a frame)
//   accessor  the entity's read accessor (data) or flag property (flag)
//   FullName  the class's qualified name as messages show it
// DATAn rows then list n fields as (type, field, parameter of Add/Replace);
// FLAG rows name the shared field-less instance held by GameEntity.

// clang-format off
#define ROACH_GAME_COMPONENTS(DATA1, DATA2, DATA4, FLAG)                                                                          \
    DATA1(Plain, DirectionListener, directionListener, DirectionListenerComponent,                                            \
          "Gameplay.Game.ECS.Feature.View.Component.DirectionListenerComponent", DirectionListenerList, value, newValue)      \
    DATA1(Plain, Animator, animator, AnimatorComponent, "Gameplay.Game.ECS.Feature.View.Component.AnimatorComponent",         \
          IAnimatorController*, Controller, newController)                                                                    \
    DATA1(Plain, Ground, ground, GroundComponent, "Gameplay.Game.ECS.Feature.Detection.Component.GroundComponent",            \
          Engine::GameObject*, Value, newValue)                                                                               \
    DATA2(Plain, GroundDetector, groundDetector, GroundDetectorComponent,                                                     \
          "Gameplay.Game.ECS.Feature.Detection.Component.GroundDetectorComponent", float, Radius, newRadius, LayerMask,       \
          WhatIsGround, newWhatIsGround)                                                                                      \
    DATA1(Plain, Wall, wall, WallComponent, "Gameplay.Game.ECS.Feature.Detection.Component.WallComponent",                    \
          Engine::GameObject*, Value, newValue)                                                                               \
    DATA2(Plain, WallDetector, wallDetector, WallDetector, "Gameplay.Game.ECS.Feature.Detection.Component.WallDetector",      \
          float, Radius, newRadius, LayerMask, WhatIsGround, newWhatIsGround)                                                 \
    FLAG(Plain, EndGame, isEndGame, EndGameComponent, "Gameplay.Game.ECS.Feature.EndGame.Component.EndGameComponent",         \
         endGameComponent)                                                                                                    \
    DATA1(Plain, Ice, ice, IceComponent, "Gameplay.Game.ECS.Feature.Ice.Component.IceComponent", float, Value, newValue)      \
    DATA1(Plain, IceCounter, iceCounter, IceCounterComponent, "Gameplay.Game.ECS.Feature.Ice.Component.IceCounterComponent",  \
          std::int32_t, Value, newValue)                                                                                      \
    FLAG(Plain, Crouch, isCrouch, CrouchComponent, "Gameplay.Game.ECS.Feature.Movement.Component.CrouchComponent",            \
         crouchComponent)                                                                                                     \
    DATA1(Event, Direction, direction, DirectionComponent, "Gameplay.Game.ECS.Feature.Input.Component.DirectionComponent",    \
          Vector2, Value, newValue)                                                                                           \
    DATA1(Unique, Input, input, InputComponent, "Gameplay.Game.ECS.Feature.Input.Component.InputComponent", float, Value,     \
          newValue)                                                                                                           \
    DATA1(Plain, JumpSignal, jumpSignal, JumpSignalComponent, "Gameplay.Game.ECS.Feature.Input.Component.JumpSignalComponent",\
          float, Value, newValue)                                                                                             \
    DATA1(Plain, JumpSpeed, jumpSpeed, JumpSpeedComponent, "Gameplay.Game.ECS.Feature.Input.Component.JumpSpeedComponent",    \
          float, Value, newValue)                                                                                             \
    DATA1(Plain, AccelerationTimeAirborne, accelerationTimeAirborne, AccelerationTimeAirborneComponent,                       \
          "Gameplay.Game.ECS.Feature.Movement.Component.AccelerationTimeAirborneComponent", float, Value, newValue)           \
    DATA1(Plain, AccelerationTimeGrounded, accelerationTimeGrounded, AccelerationTimeGroundedComponent,                       \
          "Gameplay.Game.ECS.Feature.Movement.Component.AccelerationTimeGroundedComponent", float, Value, newValue)           \
    DATA4(Unique, GameConfig, gameConfig, GameConfigComponent,                                                                \
          "Gameplay.Game.ECS.Feature.Movement.Component.GameConfigComponent", float, PlayerSpeed, newPlayerSpeed, float,      \
          PlayerSpeedStrengthen, newPlayerSpeedStrengthen, float, JumpSpeed, newJumpSpeed, float, JumpSpeedStrengthen,        \
          newJumpSpeedStrengthen)                                                                                             \
    DATA1(Plain, Speed, speed, SpeedComponent, "Gameplay.Game.ECS.Feature.Movement.Component.SpeedComponent", float, Value,   \
          newValue)                                                                                                           \
    DATA1(Plain, InitialPosition, initialPosition, InitialPositionComponent,                                                  \
          "Gameplay.Game.ECS.Feature.View.Component.InitialPositionComponent", Vector2, Value, newValue)                      \
    DATA1(Plain, Asset, asset, AssetComponent, "Gameplay.Game.ECS.Feature.View.Component.AssetComponent", std::string, Path,  \
          newPath)                                                                                                            \
    DATA1(Plain, Physic, physic, PhysicComponent, "Gameplay.Game.ECS.Feature.View.Component.PhysicComponent",                 \
          IPhysicController*, Controller, newController)                                                                      \
    DATA1(Plain, View, view, ViewComponent, "Gameplay.Game.ECS.Feature.View.Component.ViewComponent", IViewController*,       \
          Controller, newController)                                                                                          \
    FLAG(Cleanup, Destroy, isDestroy, DestroyComponent, "Gameplay.Game.ECS.Common.Component.DestroyComponent",                \
         destroyComponent)                                                                                                    \
    FLAG(Unique, Player, isPlayer, PlayerComponent, "Gameplay.Game.ECS.Common.Component.PlayerComponent", playerComponent)
// clang-format on
