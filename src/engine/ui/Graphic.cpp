/*
 * Looks for the rectangle a graphic fills by walking from its own object up through the parents,
 * with the whole canvas as the fallback.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Rect Graphic::ScreenRect() const {
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (auto* rt = go.GetComponent<RectTransform>())
            return rt->ScreenRect();
        if (go.GetComponent<Canvas>())
            break;
    }
    return Canvas::ScreenRect();
}

} // namespace Engine
