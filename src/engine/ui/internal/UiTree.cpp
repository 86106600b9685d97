/*
 * Lists the live canvases of a set of scenes in drawing order, and gathers the graphics one canvas
 * draws by walking its object tree. MakeRoom and Canvases share one static buffer: the first
 * reserves capacity in it, the second clears and refills it on every scan. The results are plain
 * pointers to components owned elsewhere.
 */
#include "engine/ui/internal/UiTree.h"

#include "engine/ComponentCast.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine::UiTree {
namespace {

bool Live(const Component& c) {
    return !c.IsDestroyPending() && c.IsActiveAndEnabled();
}

// A disabled canvas does not cut its branch off: the graphics below it are then collected for the
// canvas further up.
bool HasOwnCanvas(const GameObject& go) {
    auto* canvas = go.GetComponent<Canvas>();
    return canvas && canvas->Enabled();
}

void Collect(const GameObject& go, std::vector<Graphic*>& out) {
    // ActiveSelf is enough, because the walk never goes below an inactive object.
    if (!go.ActiveSelf() || go.IsDestroyPending())
        return;
    for (const auto& c : go.Components())
        if (auto* g = ComponentCast<Graphic>(c.get()); g && Live(*g))
            out.push_back(g);
    for (Transform* child : go.transform().Children())
        if (!HasOwnCanvas(child->gameObject()))
            Collect(child->gameObject(), out);
}

struct Entry {
    Canvas* canvas;
    std::size_t scene;
};

// Kept between calls (main thread only), so a frame's scan allocates nothing.
std::vector<Entry>& Found() {
    static std::vector<Entry> found;
    return found;
}

} // namespace

void MakeRoom(const std::vector<Scene*>& scenes, std::vector<Canvas*>& canvases,
              std::vector<Graphic*>& graphics) {
    std::size_t count = 0;
    for (Scene* scene : scenes)
        if (scene)
            for (Component* c : scene->AllComponents())
                if (ComponentCast<Graphic>(c))
                    ++count;
    graphics.reserve(count);
    canvases.reserve(Canvas::All().size());
    Found().reserve(Canvas::All().size());
}

void Canvases(const std::vector<Scene*>& scenes, std::vector<Canvas*>& out) {
    std::vector<Entry>& found = Found();
    found.clear();
    for (Canvas* canvas : Canvas::All()) {
        if (!Live(*canvas))
            continue;
        const Scene* home = &canvas->gameObject().scene();
        // A canvas whose scene is not in the list is dropped. The break keeps a scene listed twice
        // from adding its canvases twice.
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == home) {
                found.push_back({canvas, i});
                break;
            }
    }
    // Few canvases, mostly in order already: an insertion sort is stable and, unlike
    // std::stable_sort, needs no buffer.
    auto before = [](const Entry& a, const Entry& b) {
        // As (sort order, scene index), the entries (0, 1), (0, 0), (-1, 1) end up as (-1, 1), (0,
        // 0), (0, 1).
        if (a.canvas->SortOrder() != b.canvas->SortOrder())
            return a.canvas->SortOrder() < b.canvas->SortOrder();
        if (a.scene != b.scene)
            return a.scene < b.scene;
        // Instance ids count down: a larger id was created earlier.
        return a.canvas->GetInstanceID() > b.canvas->GetInstanceID();
    };
    for (std::size_t i = 1; i < found.size(); ++i)
        for (std::size_t j = i; j > 0 && before(found[j], found[j - 1]); --j)
            std::swap(found[j], found[j - 1]);
    out.clear();
    for (auto& e : found)
        out.push_back(e.canvas);
}

std::vector<Canvas*> Canvases(const std::vector<Scene*>& scenes) {
    std::vector<Canvas*> out;
    Canvases(scenes, out);
    return out;
}

void Graphics(const Canvas& canvas, std::vector<Graphic*>& out) {
    // The canvas is active in the hierarchy, so only the branch below needs checking.
    Collect(canvas.gameObject(), out);
}

} // namespace Engine::UiTree
