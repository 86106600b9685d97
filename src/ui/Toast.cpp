/*
 * Shows a text at full alpha, then waits and fades it out on one tween sequence. That sequence is
 * the shared state: Show replaces it, and Start checks it.
 */
#include "ui/Toast.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

namespace Gameplay::Common {

void Toast::Inject(Di::DiContainer& c) {
    _tweens = c.TryResolve<Tween::Manager>();
}

void Toast::Start() {
    // Show may have been called before Start; hiding the group then would wipe out a note that is
    // already up.
    if (group && !_sequence.IsActive()) {
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
    }
}

void Toast::Show(const std::string& text) {
    if (!group || !label)
        return;
    label->SetText(text);
    // The old sequence has to go first, or its fade would keep lowering the alpha of the new note.
    _sequence.Kill();
    group->SetAlpha(1);
    if (!_tweens)
        return;
    _sequence = _tweens->CreateSequence()
                    .AppendInterval(ShowSeconds)
                    .Append(Tween::Fade(*_tweens, *group, 0, FadeSeconds))
                    .SetUpdate(Tween::TimeMode::Unscaled)
                    .SetLink(LifeToken());
}

bool Toast::IsShown() const {
    return group && group->Alpha() > 0;
}

std::string Toast::Text() const {
    return label ? label->Text() : std::string();
}

ROACH_REGISTER_COMPONENT(Toast, [](Toast& t, Engine::FieldReader& r) {
    r.ComponentRef("group", t.group);
    r.ComponentRef("label", t.label);
});

} // namespace Gameplay::Common
