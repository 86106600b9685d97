#pragma once

#include "engine/Component.h"

namespace Engine {
class Button;
}

namespace Gameplay::Game::Services {

/// The full-screen house advert. While it is up the game is paused (time scale 0) and
/// its full-screen picture takes every tap; it closes after `seconds` of real time or on
/// its close button, and gives back the time scale it found, so a game the player had
/// paused stays paused.
class HouseAdvertCard : public Engine::Component {
public:
    static constexpr float DefaultSeconds = 5.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Closes now (the close button; tests).
    void Close();
    bool Closed() const { return _closed; }
    float Elapsed() const { return _elapsed; }

    // Content.
    Engine::Button* _closeButton = nullptr;
    float _seconds = DefaultSeconds;

private:
    float _foundTimeScale = 1;
    float _elapsed = 0;
    bool _closed = false;
    int _clickId = 0;
};

} // namespace Gameplay::Game::Services
