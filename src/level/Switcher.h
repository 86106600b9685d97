#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "level/Event.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class SpriteRenderer;
} // namespace Engine

namespace Gameplay::Common {
class SoundService;
}

namespace Gameplay::Game::View {

class InteractableItemAction;

/// A lever. The player's view decides when the player may use it and calls Interact;
/// the lever needs a trigger collider so the player's view notices it.
class Switcher : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    /// Without a sound service the lever sounds as if sound were on.
    void Construct(Common::SoundService* soundService) { _soundService = soundService; }

    /// Flips the lever: on runs Do of every action in list order; off runs Undo of every
    /// action in list order, then flips back. The clip plays last, as a one-shot.
    void Interact();
    /// Shows or hides the highlight; the lever's state does not change.
    void CanBeActivated(bool flag);
    /// World position of the lever.
    Engine::Vector2 Position() const;
    bool IsOn() const { return _selected; }

    /// Raised at every flip.
    Event Switch;

    /// Appends the default actions to the actions.
    void Start() override;

    // Content.
    Engine::SpriteRenderer* _sprite = nullptr;
    Engine::SpriteRenderer* _glow = nullptr;
    std::vector<InteractableItemAction*> _defaultActions;
    std::vector<InteractableItemAction*> _actions;
    Engine::AudioSource* _audioSource = nullptr;
    std::shared_ptr<const Engine::AudioClip> _turnOnClip;
    std::shared_ptr<const Engine::AudioClip> _turnOffClip;

private:
    void SwitchToggle();

    bool _selected = false;
    /// The action list as run: weak, so an action whose object is gone is skipped.
    std::vector<Engine::Ref<InteractableItemAction>> _run;
    bool _started = false;
    Common::SoundService* _soundService = nullptr;
};

} // namespace Gameplay::Game::View
