#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "tween/Sequence.h"

namespace Engine {
class SpriteRenderer;
}

namespace Tween {
class Manager;
}

namespace Gameplay::Game::Services {
class ISaveService;
}

namespace Gameplay::Game::View {

class CockroachButton;
class CockroachItem;

/// The first-level lesson: a pulsing circle marks a crew member until it is selected,
/// then a pad (0.25 above its centre) until something presses it; the first press
/// records the tutorial as finished and hides the circle for good. Nothing is saved
/// before that press, so a player who dies or leaves first sees it again.
class Tutorial : public Engine::Component {
public:
    /// Seconds of each half of the pulse.
    static constexpr float duration = 0.5f;
    /// How far above the pad's centre the circle sits, world units.
    static constexpr float PadOffset = 0.25f;

    void Inject(Di::DiContainer& c) override;
    void Construct(Services::ISaveService& saveService) { _saveService = &saveService; }

    /// Starts the pulse.
    void Blll();
    void OnSelect();
    void OnClicked();

    CockroachItem* MarkedCockroach() const { return _cock.Get(); }
    CockroachButton* MarkedPad() const { return _right.Get(); }
    bool IsPulsing() const { return _sequence.IsActive(); }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::SpriteRenderer* _cockCircle = nullptr;

private:
    Engine::Ref<CockroachItem> _cock;
    Engine::Ref<CockroachButton> _right;
    Tween::Sequence _sequence;
    Services::ISaveService* _saveService = nullptr;
    Tween::Manager* _tweens = nullptr;
    int _selectListener = 0;
    int _clickListener = 0;
};

} // namespace Gameplay::Game::View
