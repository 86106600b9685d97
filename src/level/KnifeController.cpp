/*
 * Throws pooled knives on a repeating countdown. Inject finds the pool and Construct makes a timer
 * whose end event calls Spawn; Update feeds that timer the frame time, and Spawn sets the next
 * countdown, so the cycle keeps itself going. Without a pool no timer is made, and Start and
 * Update do nothing.
 */
#include "level/KnifeController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "level/LevelContent.h"
#include "services/SoundService.h"

#include <algorithm>
#include <cmath>

namespace Gameplay::Game::View {

void KnifeController::Inject(Di::DiContainer& c) {
    _soundService = c.TryResolve<Common::SoundService>();
    auto* pool = c.TryResolve<KnifeView::Pool>();
    if (!pool) {
        Engine::Log::Error("KnifeController '" + gameObject().Name() +
                           "': no knife pool; name KnifeInstaller among the scene file's installers");
        return;
    }
    Construct(*pool);
}

void KnifeController::Construct(KnifeView::Pool& pool) {
    _pool = &pool;
    _timer = std::make_unique<Common::Timer>(_firstKnifeDelay);
    _spawn = _timer->OnTimerEnd.Add([this] { Spawn(); });
}

std::size_t KnifeController::KnivesInFlight() const {
    // One a throw for a lifetime, and one more for the frame in which a knife ends as the
    // next leaves; a content file asking for a flood gets no more than a cap up front.
    constexpr float MostUpFront = 16;
    // A lifetime of 2 and a spawn time of 2 give 1, plus the spare makes 2. A lifetime of 2 and a
    // spawn time of 0.1 give about 20, cut to 15, so 16 in all.
    const float perLife = _spawnTime > 0 ? std::ceil(_lifetime / _spawnTime) : MostUpFront;
    return static_cast<std::size_t>(std::clamp(perLife, 0.0f, MostUpFront - 1)) + 1;
}

void KnifeController::Start() {
    if (_pool)
        _pool->Expect(KnivesInFlight());
}

void KnifeController::Update() {
    if (_timer)
        _timer->Tick(Engine::Time::DeltaTime());
}

void KnifeController::Spawn() {
    if (_timer)
        _timer->RemainingSeconds = _spawnTime;
    if (!_pool)
        return;
    _pool->Spawn(transform().Position(), _direction, _speed, _lifetime);
    ++_thrown;
    // A missing sound service counts as sound on.
    bool soundOn = !_soundService || _soundService->SoundEnabled;
    if (soundOn && _audioSource && _throwClip)
        _audioSource->PlayOneShot(_throwClip);
}

void KnifeController::OnDestroy() {
    // The handler captures this, so it must not outlive the thrower. An id of 0 means nothing is
    // subscribed.
    if (_timer && _spawn != 0)
        _timer->OnTimerEnd.Remove(_spawn);
    _spawn = 0;
}

ROACH_REGISTER_COMPONENT(KnifeController, [](KnifeController& k, Engine::FieldReader& r) {
    using namespace LevelContent;
    ReadOrSwitchOff(k, [&] {
        k._spawnTime = r.Float("spawnTime", k._spawnTime);
        k._speed = r.Float("speed", k._speed);
        k._lifetime = r.Float("lifetime", k._lifetime);
        k._firstKnifeDelay = r.Float("firstKnifeDelay", k._firstKnifeDelay);
        // A direction of (0, 0) is refused here, since KnifeView::SetUp would make a knife of it
        // that hangs in place.
        k._direction = ReadDirection(r, "direction", k._direction);
        r.ComponentRef("audioSource", k._audioSource);
        k._throwClip = Engine::AudioClip::Read(r, "throwClip", k._throwClip);
    });
});

} // namespace Gameplay::Game::View
