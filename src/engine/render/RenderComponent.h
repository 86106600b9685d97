#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <SDL.h>

#include <functional>
#include <vector>

namespace Engine {

class Camera;
class Texture;

/// The fully opaque rectangle of a raster and a copy of just those pixels that the
/// device copies without blending (Renderer::CopyOneToOne). Empty: nothing worth it.
struct OpaquePart {
    SDL_Texture* texture = nullptr; ///< owned by the Renderer
    SDL_Rect rect{};                ///< in the raster's pixels
};

/// What a renderer needs to draw itself for one camera. Valid only during the Draw call.
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    const Camera* camera = nullptr;
    /// The camera's view (world units), for culling.
    Rect worldView{};
    /// World point -> SDL pixel (origin top-left, y down).
    Vector2 origin{}; ///< pixel position of world (0, 0)
    float pixelsPerUnit = 1;
    /// The camera's part of the screen in SDL pixels (origin top-left, y down).
    SDL_FRect screen{};
    /// Device texture for a texture drawn at `density` screen pixels per texture pixel:
    /// the art is rasterised afresh at that density (once) so it needs no resampling.
    /// Null if the device refused it. Also gives the device texture's pixel size.
    std::function<SDL_Texture*(const Texture&, float density, int& width, int& height)> textureOf;
    /// Device texture of the art rasterised to exactly `width` x `height` pixels and
    /// mirrored or transposed as asked, for 1:1 copies, with its opaque core
    /// (Renderer::DeviceTextureSized); null when that size is out of reach (far from the
    /// art's own, or refused), and the caller scales the density texture instead.
    std::function<SDL_Texture*(const Texture&, int width, int height, bool flipX, bool flipY, bool transpose,
                               OpaquePart* opaque)>
        rasterOf;
    /// Whether that raster is made already (rasterOf would make no new one).
    std::function<bool(const Texture&, int width, int height, bool flipX, bool flipY, bool transpose)>
        rasterReady;
    /// One white pixel (blended, nearest): untextured shapes are drawn with it, as the
    /// software renderer blends untextured triangles through a temporary surface each.
    SDL_Texture* white = nullptr;
    /// True while the Renderer only gathers the rasters a frame needs (to make them on
    /// several threads at once): renderers that ask for rasters ask as usual and draw
    /// nothing; the others are not called.
    bool gathering = false;
    /// While gathering, the second round: what renderers may switch to in play (other
    /// pictures, facings) and what is hidden now, asked after all that shows, so that
    /// keeps its place under the per-picture cap of rasters.
    bool gatheringAhead = false;
    /// Scratch space reused across draws, so drawing does not allocate per frame.
    std::vector<SDL_Vertex>* vertices = nullptr;
    std::vector<int>* indices = nullptr;

    SDL_FPoint ToPixels(Vector2 world) const {
        return {origin.x + world.x * pixelsPerUnit, origin.y - world.y * pixelsPerUnit};
    }
};

/// Base of everything a camera draws (sprites, lines). Drawn when its object is
/// active, it is enabled, and the camera's culling mask holds its object's layer.
/// Order within a camera: ascending sorting order, then creation order.
class RenderComponent : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// World-space box it covers, for culling; false when it draws nothing.
    virtual bool WorldBounds(Rect& bounds) const = 0;
    /// Whether Draw asks for rasters (and is then called while they are gathered).
    virtual bool UsesRasters() const { return false; }
    virtual void Draw(const DrawContext& context) = 0;

private:
    int _sortingOrder = 0;
};

/// Straight-alpha colour to SDL's 8-bit channels (clamped).
inline SDL_Color ToSdlColor(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace Engine
