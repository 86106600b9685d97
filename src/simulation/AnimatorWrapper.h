#pragma once

#include "core/IConvertToEntity.h"
#include "engine/Component.h"
#include "world/GameEntity.h"
#include "world/IAnimatorController.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Game::View {

/// The entity's animator: forwards parameters to the engine animator (by default the
/// one on the same object).
class AnimatorWrapper : public Engine::Component,
                        public Varnel::Core::Converters::IConvertToEntity<ECS::GameEntity>,
                        public ECS::IAnimatorController {
public:
    void Convert(ECS::GameEntity* entity) override;
    void SetTrigger(int hash) override;
    void SetBool(int hash, bool value) override;
    void SetFloat(int hash, float value) override;

    // Content.
    Engine::Animator* _animator = nullptr;

private:
    Engine::Animator* Target() { return _animator != nullptr ? _animator : FindTarget(); }
    Engine::Animator* FindTarget();
};

} // namespace Gameplay::Game::View
