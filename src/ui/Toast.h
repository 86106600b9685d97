#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "tween/Sequence.h"

#include <string>

namespace Engine {
class CanvasGroup;
class Label;
} // namespace Engine

namespace Tween {
class Manager;
}

namespace Gameplay::Common {

/// A one-line note that shows for a moment and fades: the answer to a tap that has
/// nothing else to show (a locked level, the review button where there is no store).
/// It runs on real time, so it also fades while the game is paused, and it never takes
/// a tap.
class Toast : public Engine::Component {
public:
    static constexpr float ShowSeconds = 2.2f;
    static constexpr float FadeSeconds = 0.4f;

    void Inject(Di::DiContainer& c) override;
    /// Shows `text` at once (replacing a note still up) and fades it out later.
    void Show(const std::string& text);
    bool IsShown() const;
    /// The note last shown.
    std::string Text() const;

    void Start() override;
    void OnDestroy() override { _sequence.Kill(); }

    // Content.
    Engine::CanvasGroup* group = nullptr;
    Engine::Label* label = nullptr;

private:
    Tween::Manager* _tweens = nullptr;
    Tween::Sequence _sequence;
};

} // namespace Gameplay::Common
