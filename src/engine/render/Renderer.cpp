/*
 * Draws the live render components of a set of scenes through the active cameras and keeps the
 * device textures they need. Render sorts cameras and components, has PrepareRasters make the
 * rasters of a new scene set, then lets DrawCamera fill the shared DrawContext and call Draw.
 * Components come back through the context's functions to DeviceTexture and DeviceTextureSized,
 * which share the cache behind Entry. While _gathering is set the same path runs but just lists
 * the rasters wanted. Device calls stay on the thread that calls Render; helper threads make and
 * measure pixels.
 */
#include "engine/render/Renderer.h"
#include "engine/ComponentCast.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace Engine {
namespace {

bool Live(const Component& c) {
    return !c.IsDestroyPending() && c.IsActiveAndEnabled();
}

// Instance ids count down, so a larger id was created earlier.
bool CreatedBefore(const Object& a, const Object& b) {
    return a.GetInstanceID() > b.GetInstanceID();
}

// Touching edges count, so a box without width or height on the border of the view is not culled.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

} // namespace

// Fills in the parts of the context that last as long as the renderer; DrawCamera sets the rest
// for each camera. The lambdas and buffer pointers refer to this object, so it must not move in
// memory.
Renderer::Renderer(SDL_Renderer* device) : _device(device) {
    if (!device)
        throw std::invalid_argument("Renderer: needs an SDL_Renderer (got null)");
    _context.renderer = device;
    _context.vertices = &_vertices;
    _context.indices = &_indices;
    _context.textureOf = [this](const Texture& t, float density, int& w, int& h) {
        return DeviceTexture(t, density, w, h);
    };
    _context.rasterOf = [this](const Texture& t, int w, int h, bool flipX, bool flipY, bool transpose,
                               OpaquePart* opaque) {
        return DeviceTextureSized(t, w, h, flipX, flipY, transpose, opaque);
    };
    _context.rasterReady = [this](const Texture& t, int w, int h, bool flipX, bool flipY, bool transpose) {
        return LiveRaster(DeviceKey{&t, w, h, RasterCache::FlipBits(flipX, flipY, transpose)}) != nullptr;
    };
    // If this fails, _white stays null, which SDL_RenderGeometry takes as untextured, so shapes
    // are still drawn.
    if ((_white = SDL_CreateTexture(device, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1))) {
        const Uint32 pixel = 0xffffffff;
        SDL_UpdateTexture(_white, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_white, SDL_ScaleModeNearest);
    }
    _context.white = _white;
    const char* trace = std::getenv("ROACH_RASTER_TRACE");
    // Unset, empty and a lone 0 leave tracing off; other values turn it on.
    _traceRasters = trace && *trace && std::strcmp(trace, "0") != 0;
}

// Destroying an SDL_Renderer frees its textures too, so this object has to go before the device
// does.
Renderer::~Renderer() {
    if (_white)
        SDL_DestroyTexture(_white);
    for (auto& [key, entry] : _deviceTextures)
        Destroy(entry);
}

void Renderer::Destroy(DeviceEntry& entry) {
    if (entry.texture)
        SDL_DestroyTexture(entry.texture);
    if (entry.opaque.texture)
        SDL_DestroyTexture(entry.opaque.texture);
    // Cleared so that a second call on the same entry frees nothing twice.
    entry.texture = entry.opaque.texture = nullptr;
}

int Renderer::AddOverlay(Overlay overlay, int order) {
    int id = _nextOverlayId++;
    // Finds the place after slots of equal order, so overlays of one order are drawn in the order
    // they were added: a new 5 among orders 0, 5, 5, 9 goes to index 3.
    auto at = std::upper_bound(_overlays.begin(), _overlays.end(), order,
                               [](int o, const OverlaySlot& s) { return o < s.order; });
    _overlays.insert(at, OverlaySlot{id, order, std::move(overlay)});
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const OverlaySlot& s) { return s.id == id; });
}

int Renderer::ScreenWidth() const {
    int w = 0, h = 0;
    // SDL reports 0 when no logical size is set; the output size in pixels counts then.
    SDL_RenderGetLogicalSize(_device, &w, &h);
    if (w <= 0)
        SDL_GetRendererOutputSize(_device, &w, &h);
    return w;
}

int Renderer::ScreenHeight() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(_device, &w, &h);
    if (h <= 0)
        SDL_GetRendererOutputSize(_device, &w, &h);
    return h;
}

std::vector<Camera*> Renderer::ActiveCameras(const std::vector<Scene*>& scenes) {
    std::vector<Camera*> cameras;
    ActiveCameras(scenes, cameras);
    return cameras;
}

// Refills the caller's vector, so Render can pass the same one every frame and keep its capacity.
void Renderer::ActiveCameras(const std::vector<Scene*>& scenes, std::vector<Camera*>& cameras) {
    cameras.clear();
    for (Scene* scene : scenes) {
        if (!scene)
            continue;
        for (Component* c : scene->AllComponents())
            if (auto* cam = ComponentCast<Camera>(c); cam && Live(*cam))
                cameras.push_back(cam);
    }
    // A lower depth is drawn earlier and so lies beneath. std::sort is not stable, so equal depths
    // need the tie-break to keep their order from frame to frame.
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth())
            return a->Depth() < b->Depth();
        return CreatedBefore(*a, *b);
    });
}

SDL_Texture* Renderer::DeviceTexture(const Texture& texture, float density) {
    int w, h;
    return DeviceTexture(texture, density, w, h);
}

// Snaps the density to 64ths so that nearby scales share a raster: for art 100 pixels wide,
// densities 0.5 and 0.505 both round to 32 steps and give 50 pixels.
SDL_Texture* Renderer::DeviceTexture(const Texture& texture, float density, int& width, int& height) {
    // Densities far from 1 would make huge or useless rasters; resample those instead.
    int steps = std::isfinite(density) ? static_cast<int>(std::lround(density * 64)) : 64;
    // Steps 8 to 256 are kept, densities of 1/8 to 4. A density of 5 gives 320 steps and falls
    // back to 64, the art's own size.
    if (steps < 64 / 8 || steps > 64 * 4)
        steps = 64;
    int w = std::max(1, static_cast<int>(std::lround(texture.Width() * steps / 64.0)));
    int h = std::max(1, static_cast<int>(std::lround(texture.Height() * steps / 64.0)));
    _askingDensity = true;
    DeviceEntry* entry = Entry(texture, w, h, 0);
    _askingDensity = false;
    // Entry has just listed the raster; width and height are not set in this pass.
    if (_gathering)
        return nullptr;
    if (!entry || !entry->texture) // the sized raster failed: the art as it is
        entry = Entry(texture, texture.Width(), texture.Height(), 0);
    width = entry ? entry->width : texture.Width();
    height = entry ? entry->height : texture.Height();
    return entry ? entry->texture : nullptr;
}

SDL_Texture* Renderer::DeviceTextureSized(const Texture& texture, int width, int height, bool flipX,
                                          bool flipY, bool transpose, OpaquePart* opaque) {
    // Transposing swaps the sides, so they are swapped back before being compared with the art:
    // 30x80 transposed is checked as 80x30.
    int pictureW = transpose ? height : width, pictureH = transpose ? width : height;
    // Each side may be from an eighth of the art's to four times it: art 64 wide allows 8 to 256.
    if (width <= 0 || height <= 0 || pictureW * 8 < texture.Width() || pictureH * 8 < texture.Height() ||
        pictureW > texture.Width() * 4 || pictureH > texture.Height() * 4)
        return nullptr;
    int flip = RasterCache::FlipBits(flipX, flipY, transpose);
    if (_gathering) {
        // Tells Entry to list the raster as one that counts towards MaxSizedRasters.
        _gatheringSized = true;
        Entry(texture, width, height, flip);
        _gatheringSized = false;
        return nullptr;
    }
    // LiveRaster can erase the counts kept under this address, so it has to run before a reference
    // to them is taken.
    DeviceEntry* found = LiveRaster(DeviceKey{&texture, width, height, flip});
    if (found && found->ahead) {
        // Drawn for the first time: it counts now, so the same sizes are sharp as when
        // each was made on the frame it first showed.
        int& sized = _sizedRasters[&texture];
        if (sized >= MaxSizedRasters)
            return nullptr;
        ++sized;
        --_aheadRasters[&texture];
        found->ahead = false;
    } else if (!found) {
        // Art shown at many sizes (spawned at random scales, say) is scaled from one
        // raster past a few sizes rather than rasterised for each.
        int& sized = _sizedRasters[&texture];
        if (sized >= MaxSizedRasters)
            return nullptr;
        ++sized;
    }
    // A raster that was drawn before is already counted and comes here without touching the cap.
    DeviceEntry* entry = found ? found : Entry(texture, width, height, flip);
    // After a failed raster the entry may hold the art at its own size, which is no use for a 1:1
    // copy.
    if (!entry || entry->width != width || entry->height != height)
        return nullptr;
    if (opaque)
        *opaque = entry->opaque;
    return entry->texture;
}

// Sends the opaque part through a copy without blending and the strips around it through the
// blended texture. `src` is in the raster's pixels, as opaque.rect is, and `dst` must have the
// same size, since pieces are moved but not scaled.
void Renderer::CopyOneToOne(SDL_Renderer* device, SDL_Texture* texture, const SDL_Rect& src,
                            const SDL_Rect& dst, SDL_Color tint, const OpaquePart& opaque) {
    // The mods stay on a texture after a copy, and a raster may be shared by several components,
    // so they are set on every call.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_Rect core;
    bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // The opaque texture is copied without blending or mods, so a tint or fade would not show on
    // it: then the whole goes through the blended texture.
    if (!plain || !opaque.texture || !SDL_IntersectRect(&src, &opaque.rect, &core)) {
        SDL_RenderCopy(device, texture, &src, &dst);
        return;
    }
    // `dst` is `src` moved by (dx, dy): each piece goes where it lies in the whole.
    int dx = dst.x - src.x, dy = dst.y - src.y;
    auto piece = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0)
            return;
        SDL_Rect from{x, y, w, h}, to{x + dx, y + dy, w, h};
        SDL_RenderCopy(device, texture, &from, &to);
    };
    // The opaque texture starts at the corner of opaque.rect: a core at x 25 in a rectangle at x
    // 20 is read from pixel 5.
    SDL_Rect from{core.x - opaque.rect.x, core.y - opaque.rect.y, core.w, core.h},
        to{core.x + dx, core.y + dy, core.w, core.h};
    SDL_RenderCopy(device, opaque.texture, &from, &to);
    // The strips above and below take the full width, the side ones just the core's rows, so no
    // pixel is blended twice. A 100x100 `src` at (0, 0) with core {20, 30, 50, 40} leaves 100x30,
    // 100x30, 20x40 and 30x40.
    piece(src.x, src.y, src.w, core.y - src.y);                              // above
    piece(src.x, core.y + core.h, src.w, src.y + src.h - core.y - core.h);   // below
    piece(src.x, core.y, core.x - src.x, core.h);                            // left
    piece(core.x + core.w, core.y, src.x + src.w - core.x - core.w, core.h); // right
}

OpaquePart Renderer::MakeOpaquePart(SDL_Renderer* device, SDL_Surface& pixels) {
    return MakeOpaquePart(device, pixels, OpaqueCore(pixels));
}

// Uploads a copy of the `core` rectangle, which must lie inside `pixels`, at 4 bytes a pixel. An
// empty core or a failure gives an empty part, and CopyOneToOne then blends the whole raster. The
// caller takes over the texture.
OpaquePart Renderer::MakeOpaquePart(SDL_Renderer* device, SDL_Surface& pixels, SDL_Rect core) {
    if (core.w <= 0 || core.h <= 0)
        return {};
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, core.w, core.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!part)
        return {};
    // Row by row, as the two surfaces can differ in pitch.
    for (int y = 0; y < core.h; ++y)
        std::memcpy(static_cast<Uint8*>(part->pixels) + static_cast<std::ptrdiff_t>(y) * part->pitch,
                    static_cast<const Uint8*>(pixels.pixels) +
                        static_cast<std::ptrdiff_t>(core.y + y) * pixels.pitch +
                        static_cast<std::ptrdiff_t>(core.x) * 4,
                    static_cast<std::size_t>(core.w) * 4);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(device, part);
    // The texture holds its own copy of the pixels.
    SDL_FreeSurface(part);
    if (!texture)
        return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return {texture, core};
}

SDL_Rect Renderer::OpaqueCore(const SDL_Surface& pixels) {
    // The largest all-opaque rectangle: row by row, each column's count of opaque pixels
    // ending in that row is a histogram whose largest rectangle a stack finds.
    int w = pixels.w, h = pixels.h;
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0); // one 0 past the end empties the stack
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(w) + 1);
    long long best = 0;
    SDL_Rect core{};
    for (int y = 0; y < h; ++y) {
        const auto* row =
            static_cast<const Uint8*>(pixels.pixels) + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
        for (int x = 0; x < w; ++x) {
            Uint32 p;
            std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            // The top byte is the alpha. One pixel below 255 sets its column back to 0, so a count
            // never spans a gap.
            height[static_cast<std::size_t>(x)] =
                (p >> 24) == 0xff ? height[static_cast<std::size_t>(x)] + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            int hx = height[static_cast<std::size_t>(x)];
            // The stack holds columns of rising height, and a column that is no higher closes
            // those before it. A closed one spans from just after the new top of the stack to x -
            // 1. Heights 2, 3, 1: at x 2 the 3 gives area 3, then the 2 reaches back to column 0
            // and gives 4. Columns enter and leave once a row, so the work grows with the pixel
            // count alone.
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hx) {
                int tall = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long long area = static_cast<long long>(tall) * (x - left);
                if (area > best) {
                    best = area;
                    // y is the bottom row of the rectangle: a height of 3 ending in row 10 starts
                    // at row 8.
                    core = {left, y - tall + 1, x - left, tall};
                }
            }
            stack.push_back(x);
        }
    }
    // A few hundred pixels do not pay for the extra copies.
    constexpr long long MinCore = 1024;
    // A 32x32 core is just enough; 31x33 has 1023 pixels and is dropped.
    return best >= MinCore ? core : SDL_Rect{};
}

// Returns the cached raster of a key or makes and uploads it. PrepareRasters passes finished
// pixels in `made` and their opaque rectangle in `core`, which leaves the upload to do here. The
// result is null while gathering and when a mirrored raster fails; after a failed upload the entry
// holds a null texture.
Renderer::DeviceEntry* Renderer::Entry(const Texture& texture, int width, int height, int flip,
                                       std::shared_ptr<const Texture> made, const SDL_Rect* core) {
    DeviceKey key{&texture, width, height, flip};
    DeviceEntry* live = LiveRaster(key);
    if (_gathering) {
        // A key is listed once and keeps the flags of its first request, so a raster that shows
        // now is not marked as ahead by the later round. The shared pointer keeps the art alive
        // while threads read it.
        if (!live && _wantedKeys.insert(key).second)
            _wanted.push_back({texture.shared_from_this(), key, _gatheringSized, _context.gatheringAhead});
        return nullptr;
    }
    if (live)
        return live;
    // Nothing counts as made in play until a scene set has been prepared, nor do the rasters
    // PrepareRasters hands in.
    if (_traceRasters && !made && !_preparedFor.empty())
        TraceRaster(texture, width, height, flip);
    std::shared_ptr<const Texture> pixels = std::move(made);
    if (!pixels) {
        try {
            pixels = Rasterise(texture, key);
        } catch (const std::exception& e) {
            Log::Warning(std::string("drawing art resampled: ") + e.what());
            if (flip != 0)
                return nullptr; // the caller mirrors the art as it is
        }
    }
    // When an unmirrored raster failed, the art's own pixels go under the wanted key with their
    // own size. Later frames find that entry and do not try again.
    const Texture& source = pixels ? *pixels : texture;
    SDL_Texture* device = SDL_CreateTextureFromSurface(_device, source.Surface());
    if (device) {
        SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
    } else {
        Log::Error("cannot upload art " + texture.Source() + ": " + SDL_GetError());
    }
    // Stored even when the upload failed, so the error is not logged again on each draw.
    auto& entry = _deviceTextures[key];
    // The owner is a weak pointer: the cache does not keep art alive, but can tell when it is
    // gone. A `core` that was measured and found empty is passed on too, which saves a second
    // search.
    entry = DeviceEntry{texture.weak_from_this(), device, source.Width(), source.Height(),
                        !device ? OpaquePart{}
                        : core  ? MakeOpaquePart(_device, *source.Surface(), *core)
                                : MakeOpaquePart(_device, *source.Surface())};
    return &entry;
}

// Finds the entry of a key if it still belongs to the texture now at that address. A stale one is
// freed on the way, along with the counts under that address, so the new texture does not inherit
// them.
Renderer::DeviceEntry* Renderer::LiveRaster(const DeviceKey& key) {
    auto it = _deviceTextures.find(key);
    if (it == _deviceTextures.end())
        return nullptr;
    if (it->second.owner.lock().get() == key.texture)
        return &it->second;
    // Same address but a different (newer) texture: the old one was freed.
    Destroy(it->second);
    _deviceTextures.erase(it);
    _sizedRasters.erase(key.texture);
    _aheadRasters.erase(key.texture);
    return nullptr;
}

// Also runs on the helper threads of PrepareRasters, so it must stay off the device and the
// renderer's members. The art at its own size and unmirrored is returned as it is, shared and not
// copied.
std::shared_ptr<const Texture> Renderer::Rasterise(const Texture& art, const DeviceKey& key) {
    if (key.width == art.Width() && key.height == art.Height() && key.flip == 0)
        return art.shared_from_this();
    return art.RasteriseTo(key.width, key.height, (key.flip & 1) != 0, (key.flip & 2) != 0,
                           (key.flip & 4) != 0);
}

// Prints one line for a raster, with the sizes already held for the same art; a trailing "a" marks
// one made ahead and not drawn yet. Outside DrawCamera no component is set, so the request is put
// down to the ui.
void Renderer::TraceRaster(const Texture& texture, int width, int height, int flip) const {
    std::string who = _drawing ? _drawing->gameObject().Name() : std::string("(ui)");
    std::string have;
    for (const auto& [key, entry] : _deviceTextures)
        if (key.texture == &texture)
            have += " " + std::to_string(key.width) + "x" + std::to_string(key.height) + "/" +
                    std::to_string(key.flip) + (entry.ahead ? "a" : "");
    std::fprintf(stderr, "raster in play (frame %ld): %s %dx%d flip %d for %s at %.3f px/unit%s; had:%s\n",
                 _frames, texture.Source().c_str(), width, height, flip, who.c_str(),
                 _drawing ? _context.pixelsPerUnit : 0.0f, _askingDensity ? " (scaled copy)" : "",
                 have.empty() ? " none" : have.c_str());
}

// Frees the device textures of art that no longer exists. It runs at the start of a frame, before
// entries are looked up for drawing.
void Renderer::DropExpiredTextures() {
    for (auto it = _deviceTextures.begin(); it != _deviceTextures.end();) {
        if (it->second.owner.expired()) {
            _sizedRasters.erase(it->first.texture);
            _aheadRasters.erase(it->first.texture);
            Destroy(it->second);
            it = _deviceTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Render(const std::vector<Scene*>& scenes) {
    ++_frames;
    _stats = {};
    DropExpiredTextures();
    // A failed size query leaves 0, which is raised to 1.
    int screenW = std::max(1, ScreenWidth()), screenH = std::max(1, ScreenHeight());

    ActiveCameras(scenes, _cameras);
    const std::vector<Camera*>& cameras = _cameras;
    _drawables.clear();
    for (Scene* scene : scenes) {
        if (!scene)
            continue;
        for (Component* c : scene->AllComponents())
            if (auto* r = ComponentCast<RenderComponent>(c); r && Live(*r))
                _drawables.push_back(r);
    }
    std::sort(_drawables.begin(), _drawables.end(), [](const RenderComponent* a, const RenderComponent* b) {
        if (a->SortingOrder() != b->SortingOrder())
            return a->SortingOrder() < b->SortingOrder();
        return CreatedBefore(*a, *b);
    });

    // A new set of scenes (the first frame, a scene change) needs most of its rasters
    // at once: made side by side on a few threads rather than one by one as drawn.
    if (scenes != _preparedFor) {
        // Scene sets are compared by pointer and order, so art added to a scene later does not
        // come through here but is made when first drawn. This must come before the clear, which
        // covers the pixels WarmCopy leaves.
        PrepareRasters(scenes, cameras, screenW, screenH);
        _preparedFor = scenes;
    }

    SDL_RenderSetClipRect(_device, nullptr);
    // No camera will clear the screen, so the last frame would stay visible.
    if (cameras.empty()) {
        SDL_SetRenderDrawColor(_device, 0, 0, 0, 255);
        SDL_RenderClear(_device);
    }
    for (Camera* camera : cameras)
        DrawCamera(*camera, _drawables, screenW, screenH);
    // Overlays may draw on the whole screen, not just in the last camera's rectangle.
    SDL_RenderSetClipRect(_device, nullptr);
    _stats.cameras = static_cast<int>(cameras.size());

    // Copy: an overlay may add or remove overlays.
    auto overlays = _overlays;
    // An overlay removed during this loop is still drawn in this frame, and one added waits for
    // the next.
    for (auto& slot : overlays)
        slot.draw(_device);
}

// Runs the draw path twice with _gathering set to list rasters, first what shows now and then what
// may show later. Threads then make the pixels, and this thread uploads them through Entry.
void Renderer::PrepareRasters(const std::vector<Scene*>& scenes, const std::vector<Camera*>& cameras,
                              int screenW, int screenH) {
    _wanted.clear();
    _wantedKeys.clear();
    _gathering = _context.gathering = true;
    for (Camera* camera : cameras)
        DrawCamera(*camera, _drawables, screenW, screenH);
    // Then what may show in play: other pictures and facings, and what is hidden now
    // (a pad's pressed picture, flames, a glow) where it stands.
    _context.gatheringAhead = true;
    _gatherable.clear();
    std::size_t renderers = 0;
    for (Scene* scene : scenes) {
        if (!scene)
            continue;
        for (Component* c : scene->AllComponents())
            if (auto* r = ComponentCast<RenderComponent>(c)) {
                ++renderers;
                // A component whose object is hidden is kept; one that is itself disabled is left
                // out.
                if (r->UsesRasters() && r->Enabled() && !r->IsDestroyPending() &&
                    (r->IsActiveAndEnabled() || !r->gameObject().ActiveInHierarchy()))
                    _gatherable.push_back(r);
            }
    }
    // Room for every renderer there is, hidden ones too: showing them grows nothing.
    _drawables.reserve(renderers);
    for (Camera* camera : cameras)
        DrawCamera(*camera, _gatherable, screenW, screenH);
    _context.gatheringAhead = false;
    // Switched off before the uploads below, as Entry would otherwise list the rasters again
    // instead of making them.
    _gathering = _context.gathering = false;
    // The gathering rounds counted components that drew nothing.
    _stats = {};
    // Each raster once (Entry lists it the first time it is asked for).
    std::vector<Wanted> wanted = std::move(_wanted);
    _wanted.clear();
    _wantedKeys.clear();
    // The art as it is needs no raster of its own: its pixels are read or drawn here too.
    std::vector<std::shared_ptr<const Texture>> made(wanted.size());
    // Both vectors get their full size before the threads start. An index is written by the one
    // thread that took it, so no lock is needed.
    std::vector<SDL_Rect> cores(wanted.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands out an index once; a thread stops when it gets one past the end.
        for (std::size_t i; (i = next.fetch_add(1)) < wanted.size();) {
            const Wanted& w = wanted[i];
            const Texture& art = *w.texture;
            // An exception leaving a helper thread would end the program, so a failure becomes a
            // null result.
            try {
                made[i] = Rasterise(art, w.key);
                if (SDL_Surface* pixels = made[i]->Surface())
                    cores[i] = OpaqueCore(*pixels);
                else
                    made[i] = nullptr;
            } catch (const std::exception&) {
                made[i] = nullptr; // tried again when drawn, which says what is wrong
            }
        }
    };
    // Copies made now must not show: only when the first camera clears the whole screen.
    bool warm = false;
    if (!cameras.empty() && cameras.front()->ClearFlags() == CameraClearFlags::SolidColor) {
        cameras.front()->SetScreenSize(screenW, screenH);
        Rect px = cameras.front()->PixelRect();
        // Half a pixel of slack matches the rounding in DrawCamera: from x 0, a width of 1279.6 on
        // a screen of 1280 counts as whole.
        warm = px.x <= 0.5f && px.y <= 0.5f && px.x + px.width >= screenW - 0.5f &&
               px.y + px.height >= screenH - 0.5f;
    }
    if (warm)
        SDL_RenderSetClipRect(_device, nullptr);
    constexpr int Threads = 4;
    std::vector<std::thread> helpers;
    // This thread works too, so there are at most three helpers: two rasters need one, a single
    // raster none.
    for (std::size_t t = 1; t < std::min<std::size_t>(Threads, wanted.size()); ++t)
        helpers.emplace_back(work);
    work();
    // The results may be read once all helpers have ended.
    for (std::thread& t : helpers)
        t.join();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const Wanted& w = wanted[i];
        if (!made[i])
            continue;
        if (w.sized) {
            _sizedRasters.try_emplace(w.key.texture, 0); // no heap call when first drawn in play
            // Rasters made ahead have a count of their own with the same cap, so they take no
            // places from those shown now. Past the cap the pixels are dropped.
            int& sized = (w.ahead ? _aheadRasters : _sizedRasters)[w.key.texture];
            if (sized >= MaxSizedRasters)
                continue;
            ++sized;
        }
        DeviceEntry* entry = Entry(*w.texture, w.key.width, w.key.height, w.key.flip, made[i], &cores[i]);
        // Rasters asked for by density are not capped and so never carry the mark.
        if (entry)
            entry->ahead = w.sized && w.ahead;
        if (entry && warm)
            WarmCopy(*entry);
    }
}

// The software renderer maps a texture's pixels to the screen's on the first copy of
// each (a heap call): one pixel of each new raster is copied here, as drawn in play,
// plain white, where the first camera's clear covers it.
void Renderer::WarmCopy(const DeviceEntry& entry) {
    const SDL_Rect pixel{0, 0, 1, 1};
    if (entry.texture) {
        SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(entry.texture, 255);
        SDL_RenderCopy(_device, entry.texture, &pixel, &pixel);
    }
    // The opaque part is a separate texture with its own blend mode, so it needs a first copy too.
    if (entry.opaque.texture) {
        SDL_SetTextureColorMod(entry.opaque.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(entry.opaque.texture, 255);
        SDL_RenderCopy(_device, entry.opaque.texture, &pixel, &pixel);
    }
}

// Serves the real frame and the gathering rounds alike. While gathering it clears nothing and
// visits just the components that use rasters.
void Renderer::DrawCamera(Camera& camera, const std::vector<RenderComponent*>& drawables, int screenW,
                          int screenH) {
    camera.SetScreenSize(screenW, screenH);
    Rect px = camera.PixelRect();
    // The camera's rectangle counts y up from the bottom and SDL down from the top: on a screen
    // 720 high, y 100 and height 200 give a top of 420.
    SDL_Rect clip{static_cast<int>(std::lround(px.x)),
                  static_cast<int>(std::lround(screenH - px.y - px.height)),
                  static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
    bool wholeScreen = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= screenW && clip.y + clip.h >= screenH;
    if (wholeScreen) {
        SDL_RenderSetClipRect(_device, nullptr);
    } else {
        SDL_RenderSetClipRect(_device, &clip);
    }

    // With other clear flags, what earlier cameras drew stays beneath.
    if (camera.ClearFlags() == CameraClearFlags::SolidColor && !_gathering) {
        SDL_Color bg = ToSdlColor(camera.BackgroundColor());
        SDL_SetRenderDrawColor(_device, bg.r, bg.g, bg.b, bg.a);
        if (wholeScreen) {
            SDL_RenderClear(_device);
        } else {
            // SDL_RenderClear ignores the clip rectangle.
            SDL_SetRenderDrawBlendMode(_device, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(_device, &clip);
        }
    }
    // The fill above switches blending off, so it is set again for what follows.
    SDL_SetRenderDrawBlendMode(_device, SDL_BLENDMODE_BLEND);

    float ppu = camera.PixelsPerUnit();
    Vector2 cam = camera.transform().Position();
    _context.camera = &camera;
    _context.worldView = camera.WorldView();
    _context.pixelsPerUnit = ppu;
    _context.screen = {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                       static_cast<float>(clip.h)};
    // Places the camera's position at the middle of its rectangle. On a full 1280x720 screen at
    // 100 pixels a unit, a camera at (2, 1) gives origin (440, 460), and ToPixels then puts (2, 1)
    // at (640, 360).
    _context.origin = {px.x + px.width / 2 - cam.x * ppu, screenH - (px.y + px.height / 2) + cam.y * ppu};

    for (RenderComponent* r : drawables) {
        if (!camera.Sees(r->gameObject().Layer()) || (_gathering && !r->UsesRasters()))
            continue;
        Rect bounds;
        if (!r->WorldBounds(bounds))
            continue;
        // What may show in play is gathered wherever it stands: art off screen now comes
        // into view as the camera follows the hero.
        if (!_context.gatheringAhead && !Overlaps(bounds, _context.worldView)) {
            ++_stats.culled;
            continue;
        }
        // Tells TraceRaster which component asks; reset afterwards so that overlays are not put
        // down to it.
        _drawing = r;
        r->Draw(_context);
        _drawing = nullptr;
        ++_stats.drawn;
    }
}

} // namespace Engine
