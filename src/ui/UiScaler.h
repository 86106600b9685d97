#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstddef>

namespace Gameplay::Common {

/// The player's UI scale (100-150 %) on this scene's labels and buttons. A button grows
/// about its centre up to the scale, but never into a neighbouring button of its canvas;
/// a label's font grows up to the scale, but never past its own rectangle, so no text
/// is pushed off its panel or the screen. At 100 % everything is as the content made it.
class UiScaler : public Engine::Component {
public:
    void LateUpdate() override;

private:
    void ScaleButtons(float scale);
    void ScaleLabels(float scale);

    unsigned _revision = ~0u;
    unsigned _buttons = ~0u; ///< the button list's revision last placed
};

/// What a scaled object looked like before (kept on the object itself, so it goes with it).
class UiScaleBase : public Engine::Component {
public:
    Engine::Vector2 scale{1, 1};
    float applied = 1; ///< the button's growth now
    float fontSize = 0;
    std::size_t textLength = 0;
    float width = 0; ///< the text's width and height at the base font, canvas units
    float height = 0;
    float rectWidth = -1;
};

} // namespace Gameplay::Common
