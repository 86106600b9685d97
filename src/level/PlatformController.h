#pragma once

#include "di/DiContainer.h"
#include "engine/Object.h"
#include "level/MovingController.h"

#include <memory>

namespace Engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace Engine
namespace Gameplay::Common {
class SoundService;
}

namespace Gameplay::Game::View {

/// A platform or lift the hero can ride: while the hero touches it and stands higher than
/// the `_point` marker, the hero's object is a child of the platform and travels with it
/// (from the first frame above the marker until the touch ends, whatever its height
/// then). Plays the departure sound, the travel loop and the arrival sound as a leg
/// progresses; with sound off it never touches its audio source.
class PlatformController : public MovingController {
public:
    void Inject(Di::DiContainer& c) override;
    void Construct(Common::SoundService* soundService) { _soundService = soundService; }

    void Update() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;

    /// The hero's object while it is carried, else null.
    Engine::GameObject* Carried() const;

    // Content.
    /// The height marker (an object on the platform).
    Engine::GameObject* _point = nullptr;
    Engine::AudioSource* _audioSource = nullptr;
    std::shared_ptr<const Engine::AudioClip> _start;
    std::shared_ptr<const Engine::AudioClip> _move;
    std::shared_ptr<const Engine::AudioClip> _stop;

protected:
    void OnProgress(float progress) override;

private:
    /// The hero's object in contact, and the parent it had when the contact began (none:
    /// it was a root).
    Engine::Ref<Engine::GameObject> _player;
    Engine::Ref<Engine::GameObject> _oldParent;
    bool _carried = false;
    Common::SoundService* _soundService = nullptr;
};

} // namespace Gameplay::Game::View
