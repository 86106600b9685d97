#pragma once

#include "engine/render/RenderComponent.h"

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

class Camera;
class Scene;
class Texture;

/// Draws a frame: every active camera of the given scenes in depth order, each
/// clearing its viewport as its flags say and drawing the renderers it sees, then the
/// overlays (UI) in their order. Every camera draws the renderers of all the scenes
/// given, so an object of a persistent scene shows through the current scene's cameras.
/// Main thread only; the SDL_Renderer is borrowed and must outlive this.
class Renderer {
public:
    using Overlay = std::function<void(SDL_Renderer*)>;

    /// Throws std::invalid_argument for a null renderer.
    explicit Renderer(SDL_Renderer* device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Does not present: the frame loop presents or reads the pixels back.
    void Render(const std::vector<Scene*>& scenes);

    /// Runs after the cameras, every frame, lowest `order` first (equal orders in the
    /// order added), with no clip rectangle set. Returns an id for RemoveOverlay.
    int AddOverlay(Overlay overlay, int order = 0);
    void RemoveOverlay(int id);

    /// Active and enabled cameras of these scenes in drawing order (depth, then creation).
    static std::vector<Camera*> ActiveCameras(const std::vector<Scene*>& scenes);
    /// The same into `cameras` (cleared first), without allocating once it has grown.
    static void ActiveCameras(const std::vector<Scene*>& scenes, std::vector<Camera*>& cameras);

    /// The device copy of a texture, uploaded on first use and dropped when the texture
    /// is freed. With a density other than 1 the art is first rasterised at that many
    /// screen pixels per texture pixel (rounded to 1/64), so it is drawn sharp and
    /// without resampling. Null (logged once) when the device refuses it. `width` and
    /// `height` receive its size in pixels.
    SDL_Texture* DeviceTexture(const Texture& texture, float density = 1);
    SDL_Texture* DeviceTexture(const Texture& texture, float density, int& width, int& height);
    /// The device copy of the art rasterised to exactly `width` x `height` pixels,
    /// mirrored (and transposed, Texture::RasteriseTo) as asked, so a sprite drawn at
    /// that size is copied 1:1. Null when the size is more than 4 times or less than 1/8
    /// of the art's own (such sizes are scaled from the density texture instead), or
    /// when the device refuses it. `opaque` receives the raster's opaque part (below).
    SDL_Texture* DeviceTextureSized(const Texture& texture, int width, int height, bool flipX, bool flipY,
                                    bool transpose = false, OpaquePart* opaque = nullptr);
    /// Copies `src` of `texture` to `dst`, the same size (1:1), tinted. The part inside
    /// `opaque` is copied from its unblended copy when the tint is plain white: the same
    /// pixels, several times faster on the software renderer. The rest is blended. (Two
    /// textures rather than one switched between blend modes: the switch costs the
    /// software renderer a new blitter, and heap calls, at every copy.)
    static void CopyOneToOne(SDL_Renderer* device, SDL_Texture* texture, const SDL_Rect& src,
                             const SDL_Rect& dst, SDL_Color tint, const OpaquePart& opaque);
    /// The opaque part of these pixels uploaded to `device` (texture null when too
    /// small or refused); the caller destroys the texture.
    static OpaquePart MakeOpaquePart(SDL_Renderer* device, SDL_Surface& pixels);
    /// The same with the core already found (OpaqueCore).
    static OpaquePart MakeOpaquePart(SDL_Renderer* device, SDL_Surface& pixels, SDL_Rect core);
    /// The largest rectangle of fully opaque pixels found around the middle of the
    /// widest opaque run (ARGB8888 pixels); empty when too small to be worth a copy of its own.
    static SDL_Rect OpaqueCore(const SDL_Surface& pixels);
    std::size_t DeviceTextureCount() const { return _deviceTextures.size(); }

    SDL_Renderer* Device() const { return _device; }
    /// Logical size of the output in pixels (the renderer's logical size when set).
    int ScreenWidth() const;
    int ScreenHeight() const;

    struct FrameStats {
        int cameras = 0;
        int drawn = 0;  ///< renderer draws, summed over cameras
        int culled = 0; ///< renderers a camera saw by layer but that lay outside its view
    };
    const FrameStats& LastFrame() const { return _stats; }

private:
    struct DeviceEntry {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr; ///< null: upload failed, not retried
        int width = 0;
        int height = 0;
        OpaquePart opaque; ///< see MakeOpaquePart
        /// Made ahead (what may show in play) and not drawn yet: it takes its place under
        /// MaxSizedRasters when first drawn, as if made then.
        bool ahead = false;
    };
    struct DeviceKey {
        const Texture* texture;
        int width; ///< pixels of the raster
        int height;
        int flip; ///< bit 0: mirrored in x, bit 1: in y, bit 2: transposed
        bool operator==(const DeviceKey&) const = default;
    };
    struct DeviceKeyHash {
        std::size_t operator()(const DeviceKey& k) const {
            std::size_t size = (static_cast<std::size_t>(k.width) << 32) ^
                               (static_cast<std::size_t>(k.height) << 2) ^ static_cast<std::size_t>(k.flip);
            return std::hash<const void*>()(k.texture) ^ (size * 0x9e3779b97f4a7c15ull);
        }
    };
    /// The device texture of that raster, made (from `made` when given) if missing.
    /// While gathering: null, and a missing one is listed instead.
    DeviceEntry* Entry(const Texture& texture, int width, int height, int flip,
                       std::shared_ptr<const Texture> made = nullptr, const SDL_Rect* core = nullptr);
    /// The device texture made for `key`, or null. One made for a texture since freed (a
    /// newer one at the same address) is dropped here, with that address's counts.
    DeviceEntry* LiveRaster(const DeviceKey& key);
    /// The pixels of `key`'s raster of its art (the art's own size, unmirrored: the art).
    static std::shared_ptr<const Texture> Rasterise(const Texture& art, const DeviceKey& key);
    struct Wanted {
        std::shared_ptr<const Texture> texture;
        DeviceKey key;
        bool sized; ///< counts against MaxSizedRasters
        bool ahead; ///< see DeviceEntry::ahead
    };
    static void Destroy(DeviceEntry& entry);
    struct OverlaySlot {
        int id;
        int order;
        Overlay draw;
    };
    void DrawCamera(Camera& camera, const std::vector<RenderComponent*>& drawables, int screenW, int screenH);
    /// Draws nothing: runs the frame only to list the rasters it lacks (and those its
    /// renderers may switch to, hidden ones included), makes them on a
    /// few threads at once and uploads them, so the frame that follows finds them ready.
    void PrepareRasters(const std::vector<Scene*>& scenes, const std::vector<Camera*>& cameras, int screenW,
                        int screenH);
    void DropExpiredTextures();

    SDL_Renderer* _device;
    std::unordered_map<DeviceKey, DeviceEntry, DeviceKeyHash> _deviceTextures;
    std::vector<OverlaySlot> _overlays;
    int _nextOverlayId = 1;
    FrameStats _stats;
    DrawContext _context;
    SDL_Texture* _white = nullptr; ///< DrawContext::white
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<RenderComponent*> _drawables;
    std::vector<Camera*> _cameras;
    std::vector<Scene*> _preparedFor; ///< the scenes whose rasters were last gathered
    bool _gathering = false;
    bool _gatheringSized = false;
    std::vector<Wanted> _wanted;
    std::unordered_set<DeviceKey, DeviceKeyHash> _wantedKeys; ///< of _wanted
    void WarmCopy(const DeviceEntry& entry);
    std::vector<RenderComponent*> _gatherable; ///< live and hidden renderers, while gathering
    static constexpr int MaxSizedRasters = 8;
    std::unordered_map<const Texture*, int> _sizedRasters; ///< sized rasters made per texture
    std::unordered_map<const Texture*, int> _aheadRasters; ///< of which made ahead, not drawn yet
    /// The renderer being drawn (null: the UI), for the raster trace.
    const RenderComponent* _drawing = nullptr;
    /// ROACH_RASTER_TRACE set: each raster made after the first-frame pass is written to
    /// stderr (art, size, facing, who drew it, what was made ahead of that art instead).
    bool _traceRasters = false;
    long _frames = 0;            ///< frames rendered, for the trace
    bool _askingDensity = false; ///< for the trace: a raster to scale from, not to copy 1:1
    void TraceRaster(const Texture& texture, int width, int height, int flip) const;
};

} // namespace Engine
