#pragma once

namespace Gameplay::Game::ECS {

/// An entity's animator, as the systems see it. Parameters are addressed by the engine
/// animator's hash of their name.
class IAnimatorController {
public:
    virtual ~IAnimatorController() = default;
    virtual void SetTrigger(int hash) = 0;
    virtual void SetBool(int hash, bool value) = 0;
    virtual void SetFloat(int hash, float value) = 0;
};

} // namespace Gameplay::Game::ECS
