#include "engine/ui/CanvasGroup.h"
#include "engine/ComponentCast.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Mathf::Clamp01(alpha);
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) { // every graphic, every frame: no list
            auto* group = ComponentCast<CanvasGroup>(c.get());
            if (!group || c->IsDestroyPending() || !group->Enabled())
                continue;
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
