#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"

namespace Gameplay::Game::Input {
class CockroachInput;
}
namespace Gameplay::Game::View {
class CockroachContainer;
}

namespace Gameplay::Game {

/// The crew by keyboard (and by a game controller, whose buttons press these keys):
/// 1-9 select a member, Tab and Shift+Tab cycle through the active ones, Backspace lets
/// go; a pad's key (arrows for left, right, jump and crouch, Q activate, E strengthen)
/// sends the selected member crawling onto that pad. The member crawls as if tapped,
/// so the crew's size and crawl time still shape the puzzle. Each pad shows its key.
class CrewKeys : public Engine::Component {
public:
    void Inject(Di::DiContainer& container) override;
    void Start() override;
    void Update() override;

    // Content.
    Input::CockroachInput* input = nullptr;
    /// The crew; found in the scene when not set (a level template brings its own).
    View::CockroachContainer* crew = nullptr;
    /// Only with --pads (the sandbox, where the keys otherwise drive the hero directly).
    bool onlyWithPads = false;

private:
    void AddKeyCaps();

    bool _enabled = true;
};

} // namespace Gameplay::Game
