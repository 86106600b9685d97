#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Canvas;
class Label;
class Renderer;
class Scene;
class Graphic;

/// Draws the canvases of the given scenes over whatever is on the output, lowest sort
/// order first. The canvas reference screen (1280 x 720) is stretched to the output's
/// logical size. Keeps device copies of label text; art goes through the Renderer's.
/// Main thread only; the Renderer (and its SDL_Renderer) must outlive this.
class UiRenderer {
public:
    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const std::vector<Scene*>& scenes);

    /// Runs Draw as an overlay of the renderer after its cameras, on the scenes that
    /// `scenes` returns at each frame. Removed when this is destroyed.
    template <class ScenesFn> void AttachTo(ScenesFn scenes, int order = 0);

    /// The device copy of a label's current raster (made or updated when it changed).
    SDL_Texture* LabelTexture(const Label& label, SDL_Surface* raster);
    std::size_t LabelTextureCount() const { return _labels.size(); }
    /// Graphics drawn by the last Draw.
    int LastDrawn() const { return _drawn; }

private:
    struct LabelEntry {
        std::weak_ptr<const void> life;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int w = 0;
        int h = 0;
        bool failed = false; ///< this version could not be uploaded (logged)
    };
    void DropDeadLabels();
    int AddOverlay(std::function<void(SDL_Renderer*)> draw, int order);

    Renderer& _renderer;
    std::unordered_map<const Label*, LabelEntry> _labels;
    std::vector<Graphic*> _graphics;
    std::vector<Canvas*> _canvases;
    std::vector<Scene*> _roomFor; ///< the scenes _canvases and _graphics have room for
    std::size_t _roomForCanvases = 0;
    int _drawn = 0;
    int _overlayId = 0;
};

template <class ScenesFn> void UiRenderer::AttachTo(ScenesFn scenes, int order) {
    _overlayId = AddOverlay([this, scenes](SDL_Renderer*) { Draw(scenes()); }, order);
}

} // namespace Engine
