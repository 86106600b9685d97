#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/LayerMask.h"
#include "level/Event.h"
#include "level/RoundEnd.h"
#include "level/LevelData.h"

#include <array>
#include <vector>

namespace Engine {
class Camera;
class Collider2D;
} // namespace Engine

namespace Gameplay::Game::View {

class CockroachItem;

/// The crew: turns the player's taps into selecting a member and sending the selected
/// one crawling to the tapped point. Activates the first `cockroachCount` laid-out
/// members of the level; stops taking taps at the first win or death of the run
/// (members already crawling finish their crawl).
///
/// A tap is the primary pointer going down in a frame. One that a UI element takes
/// (pause, restart, a panel) is not a tap on the crew. Taps are read every frame, also
/// while the game is paused: then they select, but the members refuse to move.
class CockroachContainer : public Engine::Component {
public:
    /// Radius of the tap probe, world units of the crew's camera.
    static constexpr float TapRadius = 0.5f;

    void Inject(Di::DiContainer& c) override;
    /// Activates the level's members (reported as an error naming the level when it asks
    /// for more than are laid out) and listens for the end of the round.
    void Construct(const LevelData& level, Di::SignalBus& signalBus);
    void OnEndRound();

    /// Finds the crew's camera when the layout names none: the scene's camera that draws
    /// the members' layer and is not the gameplay camera.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    CockroachItem* Selected() const { return _currentCock; }
    /// Selects `member` as a tap on it would: the previous one is let go and ChangeCock
    /// raised, then the member's SelectCock. Ignored after the round ended, and for a
    /// member that is already selected or not active.
    void Choose(CockroachItem* member);
    /// Lets go of the selected member, if any (no event: nobody else is chosen).
    void Release();
    bool RoundEnded() const { return _roundEnded; }
    const std::vector<CockroachItem*>& Cockroaches() const { return _cockroaches; }
    Engine::Camera* TapCamera() const { return _camera; }

    /// Raised when the selection passes from one member to another (not at the first).
    Event ChangeCock;

    // Content.
    Engine::Camera* _camera = nullptr;
    /// The members' collider layers ("Crew" by default).
    Engine::LayerMask _whatIsCock = Engine::LayerMask::Of(Engine::LayerMask::NameToLayer("Crew"));
    std::vector<CockroachItem*> _cockroaches;

private:
    void Tap(Engine::Vector2 world);

    CockroachItem* _currentCock = nullptr;
    bool _roundEnded = false;
    RoundEnd _roundEnd;
    /// The tap query's buffer: made once, so a tap allocates nothing.
    std::array<Engine::Collider2D*, 3> results{};
};

} // namespace Gameplay::Game::View
