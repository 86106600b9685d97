/*
 * Paints the UI in back-to-front order and keeps one texture for each label whose text has been
 * asked for. Draw first releases the textures of labels that are gone, then walks the canvases and
 * their graphics, handing each visible one a shared context, its rectangle and its combined group
 * alpha. That context points back here, so a graphic can reach LabelTexture while it draws.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/internal/UiTree.h"

#include <algorithm>
#include <string>

namespace Engine {

UiRenderer::UiRenderer(Renderer& renderer) : _renderer(renderer) {}

// The overlay goes first because its callback captures this object; the textures need the
// renderer's device, which is still alive here.
UiRenderer::~UiRenderer() {
    if (_overlayId)
        _renderer.RemoveOverlay(_overlayId);
    for (auto& [label, entry] : _labels)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
}

int UiRenderer::AddOverlay(std::function<void(SDL_Renderer*)> draw, int order) {
    if (_overlayId)
        _renderer.RemoveOverlay(_overlayId);
    return _renderer.AddOverlay(std::move(draw), order);
}

void UiRenderer::DropDeadLabels() {
    for (auto it = _labels.begin(); it != _labels.end();) {
        // The key may be a dangling pointer by now, so only the weak token is asked, never the
        // label.
        if (it->second.life.expired()) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = _labels.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* UiRenderer::LabelTexture(const Label& label, SDL_Surface* raster) {
    // A label seen for the first time gets an empty entry, whose empty token differs from the
    // label's, so the check below fills it in.
    auto& entry = _labels[&label];
    // Same address, another label: the old one is gone.
    if (entry.life.owner_before(label.LifeToken()) || label.LifeToken().owner_before(entry.life)) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
        entry = LabelEntry{label.LifeToken()};
    }
    // A failed upload returns null here until the raster version changes, so the error is logged
    // once per version rather than every frame.
    if (entry.version == label.RasterVersion() && (entry.texture || entry.failed))
        return entry.texture;
    // Changed text of the same size keeps its texture and only has its pixels replaced.
    if (entry.texture && (entry.w != raster->w || entry.h != raster->h)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(_renderer.Device(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, raster->w, raster->h);
        if (!entry.texture) {
            Log::Error("label " + label.gameObject().Name() + ": cannot upload text of " +
                       std::to_string(raster->w) + " x " + std::to_string(raster->h) +
                       " pixels: " + SDL_GetError());
            entry.version = label.RasterVersion();
            entry.failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.w = raster->w;
        entry.h = raster->h;
    }
    SDL_UpdateTexture(entry.texture, nullptr, raster->pixels, raster->pitch);
    entry.version = label.RasterVersion();
    entry.failed = false;
    return entry.texture;
}

void UiRenderer::Draw(const std::vector<Scene*>& scenes) {
    _drawn = 0;
    DropDeadLabels();
    SDL_Renderer* device = _renderer.Device();
    UiDrawContext ctx;
    ctx.device = device;
    ctx.renderer = &_renderer;
    ctx.ui = this;
    // At least 1, so the scales stay above zero. The axes scale separately: a 1920 x 720 output
    // gives 1.5 and 1.
    auto w = static_cast<float>(std::max(1, _renderer.ScreenWidth()));
    auto h = static_cast<float>(std::max(1, _renderer.ScreenHeight()));
    ctx.scaleX = w / Canvas::ReferenceWidth;
    ctx.scaleY = h / Canvas::ReferenceHeight;
    ctx.screenHeight = h;
    SDL_RenderSetClipRect(device, nullptr);
    if (scenes != _roomFor || Canvas::All().size() != _roomForCanvases) {
        _roomFor = scenes;
        _roomForCanvases = Canvas::All().size();
        UiTree::MakeRoom(scenes, _canvases, _graphics);
    }
    UiTree::Canvases(scenes, _canvases);
    // UiInput::Raycast walks these same lists backwards, so what is painted last is hit first.
    for (Canvas* canvas : _canvases) {
        _graphics.clear();
        UiTree::Graphics(*canvas, _graphics);
        for (Graphic* g : _graphics) {
            float alpha = CanvasGroup::Combined(g->gameObject()).alpha;
            if (alpha <= 0)
                continue;
            g->DrawUi(ctx, g->ScreenRect(), alpha);
            ++_drawn;
        }
    }
}

} // namespace Engine
