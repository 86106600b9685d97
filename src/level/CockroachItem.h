#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "level/Event.h"

#include <optional>

namespace Engine {
class Animator;
class AudioSource;
class Rigidbody2D;
} // namespace Engine

namespace Gameplay::Common {
class SoundService;
}

namespace Gameplay::Game::View {

/// A member of the crew: selected by a tap, then sent crawling to a point of the UI
/// camera's world (onto a pad, mostly). It faces where it goes: its own up axis points
/// at the target, so its art is drawn facing up (or turned on a child object).
///
/// Moves its transform on scaled time (a pause freezes it); its body must be dynamic
/// (gravity scale 0) so that the pads' triggers notice it, and is stopped on arrival.
class CockroachItem : public Engine::Component {
public:
    /// Arrival tolerance on each axis, world units.
    static constexpr float Epsilon = 0.01f;
    /// The animator's boolean "isMoving".
    static const int IsMoving;

    void Inject(Di::DiContainer& c) override;
    /// Without a sound service the member crawls as if sound were on.
    void Construct(Common::SoundService* soundService) { _soundService = soundService; }

    /// Raises SelectCock, then shows the highlight.
    void Select();
    void Deselect();
    bool IsSelected() const;
    /// Sends it crawling to `position` (world, UI camera's space), turned to face it.
    /// Ignored while the game is paused (time scale 0). A target on the member itself
    /// keeps its facing.
    void MoveTo(Engine::Vector2 position);
    bool IsCrawling() const { return _targetPosition.has_value(); }
    const std::optional<Engine::Vector2>& Target() const { return _targetPosition; }

    void Update() override;

    /// Raised at every selection.
    Event SelectCock;

    // Content.
    Engine::Rigidbody2D* _rigidbody = nullptr;
    /// World units per second (scaled time).
    float speed = 10;
    Engine::Animator* _animator = nullptr;
    Engine::GameObject* _selectShine = nullptr;
    /// The crawling sound (a looping clip).
    Engine::AudioSource* _audioSource = nullptr;

private:
    void Arrive();
    void UpdateSound(bool crawling);

    std::optional<Engine::Vector2> _targetPosition;
    Common::SoundService* _soundService = nullptr;
};

} // namespace Gameplay::Game::View
