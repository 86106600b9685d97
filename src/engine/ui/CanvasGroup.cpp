/*
 * Combines the canvas groups on an object and its ancestors into one effect, computed afresh on
 * each call. Changes that bear on interactability move the shared pressable revision, which Button
 * adds into its own.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/internal/Instances.h"

namespace Engine {

CanvasGroup::CanvasGroup() {
    UiInstances::List<CanvasGroup>::Add(this);
}

CanvasGroup::~CanvasGroup() {
    UiInstances::List<CanvasGroup>::Remove(this);
}

void CanvasGroup::SetAlpha(float alpha) {
    // Alpha has no say in whether a button can be pressed, so the revision stays put.
    _alpha = Mathf::Clamp01(alpha);
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable != _interactable)
        ++UiInstances::PressableRevision();
    _interactable = interactable;
}

// Combined skips disabled groups, so switching one on or off can change which buttons are
// interactable.
void CanvasGroup::OnEnable() {
    ++UiInstances::PressableRevision();
}

void CanvasGroup::OnDisable() {
    ++UiInstances::PressableRevision();
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
    Effect effect;
    // Asked for every button and graphic every frame, and a scene holds a handful of
    // groups: matching the few groups against the ancestors beats casting every
    // component of every ancestor.
    const std::vector<CanvasGroup*>& groups = UiInstances::List<CanvasGroup>::All();
    if (groups.empty())
        return effect;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        const GameObject* holder = &t->gameObject();
        for (const CanvasGroup* group : groups) {
            // IsAttached comes first because a group is listed from construction, before it need
            // have an object.
            if (!group->IsAttached() || &group->gameObject() != holder || group->IsDestroyPending() ||
                !group->Enabled())
                continue;
            // Alphas multiply up the tree: 0.5 inside 0.5 gives 0.25. The two flags are ANDed, so
            // one false anywhere above wins and no inner group can turn it back on.
            effect.alpha *= group->_alpha;
            effect.interactable = effect.interactable && group->_interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->_blocksRaycasts;
        }
    }
    return effect;
}

ROACH_REGISTER_COMPONENT(CanvasGroup, [](CanvasGroup& g, FieldReader& r) {
    g.SetAlpha(r.Float("alpha", g.Alpha(), 0, 1));
    g.SetInteractable(r.Bool("interactable", g.Interactable()));
    g.SetBlocksRaycasts(r.Bool("blocksRaycasts", g.BlocksRaycasts()));
});

} // namespace Engine
