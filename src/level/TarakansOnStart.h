#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "tween/Sequence.h"

#include <memory>

namespace Engine {
class AudioClip;
class AudioSource;
class Image;
class Transform;
} // namespace Engine

namespace Gameplay::Common {
class SoundService;
}

namespace Tween {
class Manager;
}

namespace Gameplay::Game::View {

/// The swarm that runs across the screen while a scene loads. Lives on the project-wide
/// object, so it outlives the scene changes it covers; the scene loader calls Reset when
/// a load begins and Show once the load is nearly done.
///
/// The swarm is either a UI element (its object has a RectTransform under a canvas, and
/// runs to the target's anchored position) or a scene object (runs to the target's world
/// position). It runs on unscaled time: a load started from the pause menu must not leave
/// it frozen on the screen.
class TarakansOnStart : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    /// Remembers where the swarm starts. Without a sound service it runs as if sound were on.
    void Construct(Common::SoundService* soundService, Tween::Manager& tweens);

    /// Plays the swarm's sound (with sound on), shows the swarm and runs it to the
    /// target over `duration` seconds; then it is Reset. A run still going is dropped.
    void Show(float duration);
    /// Hides the swarm at its starting place; a run still going is dropped.
    void Reset();
    bool IsRunning() const { return _sequence.IsActive(); }

    void OnDestroy() override;

    /// With reduce motion the swarm stays home and the screen fades instead: dark within
    /// FadeInSeconds (before the scene loader's switch), light again after the hold.
    static constexpr float FadeInSeconds = 0.3f;
    static constexpr float FadeHoldSeconds = 0.6f;
    static constexpr float FadeOutSeconds = 0.35f;

    // Content.
    Engine::GameObject* _tarakans = nullptr;
    Engine::GameObject* _targetPoint = nullptr;
    Engine::AudioSource* _audioSource = nullptr;
    std::shared_ptr<const Engine::AudioClip> _tarakansSound;

private:
    Engine::Vector2 Position(Engine::GameObject& object) const;
    void Place(Engine::Vector2 position);
    void ShowFade();

    Common::SoundService* _soundService = nullptr;
    Tween::Manager* _tweens = nullptr;
    Engine::Vector2 _initialPosition{};
    Tween::Sequence _sequence;
    Engine::Image* _cover = nullptr; ///< the reduce-motion fade, made at its first use
};

} // namespace Gameplay::Game::View
