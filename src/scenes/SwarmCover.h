#pragma once

#include "engine/Component.h"

namespace Engine {
class RectTransform;
}

namespace Gameplay::Common {

/// A band of crawling cockroaches that sweeps across the screen while the scene loader
/// switches scenes: it covers the whole screen from about 0.35 of its crossing to 0.65.
/// Lives on the project-wide object, so the sweep goes on across the switch. Runs on
/// unscaled time: a paused game still gets its transition.
class SwarmCover : public Engine::Component {
public:
    /// Hides the band and puts it back left of the screen.
    void Reset();
    /// Runs the band across the screen in `seconds`, then hides it.
    void Show(float seconds);

    bool Showing() const { return _seconds > 0; }
    /// 0..1 through the crossing (0 when hidden).
    float Progress() const;

    void Awake() override;
    void Update() override;

    // Content: the moving band (a child under the canvas), as wide as it needs to be.
    Engine::RectTransform* _band = nullptr;

private:
    void Place();
    float _seconds = 0;
    float _elapsed = 0;
};

} // namespace Gameplay::Common
