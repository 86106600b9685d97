#pragma once

#include "engine/Component.h"

namespace Engine {

class GameObject;

/// Fades and gates a whole branch of UI: its alpha multiplies the colours of every
/// graphic below its object (groups further up multiply in too); with interactable
/// off no button below reacts; with blocksRaycasts off the pointer passes through
/// every graphic below as if it were not there. Disabled groups have no effect.
class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    /// 0..1 (clamped).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    /// What the groups on `object` and its ancestors add up to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Engine
