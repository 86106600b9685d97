#pragma once

#include "engine/render/Sprite.h"
#include "level/Damagable.h"
#include "services/Timer.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class GameObject;
class SpriteRenderer;
} // namespace Engine

namespace Gameplay::Game::View {

/// An oven: burns for durationOn seconds, cools for durationOff, and so on for as long
/// as it exists. Only a burning oven kills: its trigger and flames are on only then.
class DamageWithPauses : public Damagable {
public:
    enum class State { Off = 0, On = 1 };

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    /// Kills only while burning.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    /// Trigger, flames, picture and countdown for `state`; the switching sound when sound
    /// is on (switching on: the on clip, then the burning loop once it has played).
    void SetState(State state);
    /// The countdown ran out: the other state.
    void HandleTimerEnd();
    void Play(std::shared_ptr<const Engine::AudioClip> clip, bool loop);
    State CurrentState() const { return _state; }
    float RemainingSeconds() const { return _timer ? _timer->RemainingSeconds : 0; }

    // Content.
    float durationOn = 3;
    float durationOff = 3;
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    Engine::Sprite on;
    Engine::Sprite off;
    Engine::Collider2D* trigger = nullptr;
    State _startState = State::Off;
    std::vector<Engine::GameObject*> _particlesOnActive;
    Engine::AudioSource* _audioSource = nullptr;
    std::shared_ptr<const Engine::AudioClip> _on;
    std::shared_ptr<const Engine::AudioClip> _off;
    std::shared_ptr<const Engine::AudioClip> _loop;

private:
    /// After the switching-on clip (already playing): waits `seconds`, the length of the
    /// source's clip, then the burning loop. A later change of state does not cancel it.
    Engine::Routine PlayOvenSound(float seconds);

    std::unique_ptr<Common::Timer> _timer;
    Common::Timer::Event::Id _timerEnd = 0;
    State _state = State::Off;
};

} // namespace Gameplay::Game::View
