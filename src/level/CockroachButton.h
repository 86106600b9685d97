#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "level/Event.h"

namespace Gameplay::Common {
class SoundService;
}

namespace Gameplay::Game::View {

/// A control pad: held down while at least one body stands on its trigger (a crew
/// member, or the pointer's stand-in in the sandbox). Which bodies press it is the
/// layer matrix's business.
class CockroachButton : public Engine::Component {
public:
    bool IsClicked() const { return _isClicked; }
    /// Bodies on the pad now.
    int CockroachCount() const { return _cockroachCount; }
    bool IsDisabled() const { return _disabled; }

    void Inject(Di::DiContainer& c) override;
    /// The sound service is optional: a scene without one presses silently.
    void Construct(Common::SoundService* soundService);

    /// Shows the pad pressed while `lit` or while it is held, without holding it: the sandbox
    /// lights the pads for the keys that stand in for them.
    void ShowLit(bool lit) { ShowPressed(lit || _isClicked); }

    /// Removes the pad for the level: its object is deactivated and it ignores contacts.
    void Disable();

    /// Raised at every arrival on the pad, also when it was already held.
    Event Clicked;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

    // Content.
    Engine::GameObject* _normalState = nullptr;
    Engine::GameObject* _clickedState = nullptr;

private:
    void ShowPressed(bool pressed);

    bool _isClicked = false;
    int _cockroachCount = 0;
    Common::SoundService* _soundService = nullptr;
    bool _disabled = false;
};

} // namespace Gameplay::Game::View
