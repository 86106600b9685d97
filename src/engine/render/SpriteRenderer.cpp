#include "engine/render/SpriteRenderer.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteField.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>

namespace Engine {

Rect SpriteRenderer::LocalBounds() const {
    Vector2 size = _drawMode == SpriteDrawMode::Tiled ? _tiledSize : _sprite.Size();
    Vector2 pivot = _sprite.Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool SpriteRenderer::WorldBounds(Rect& bounds) const {
    if (_sprite.Empty())
        return false;
    Rect local = LocalBounds();
    // Flipping mirrors the picture about the pivot: so do its bounds.
    if (_flipX)
        local.x = -local.x - local.width;
    if (_flipY)
        local.y = -local.y - local.height;
    const Transform& t = transform();
    Vector2 corners[4] = {t.TransformPoint({local.x, local.y}),
                          t.TransformPoint({local.x + local.width, local.y}),
                          t.TransformPoint({local.x, local.y + local.height}),
                          t.TransformPoint({local.x + local.width, local.y + local.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    bounds = {minX, minY, maxX - minX, maxY - minY};
    return true;
}

// `local` is in sprite space before flipping; `uv` covers the texture part shown
// (v grows downwards, as texture rows do).
void SpriteRenderer::AddQuad(const DrawContext& ctx, Rect local, SDL_FRect uv, SDL_Color color) const {
    const Transform& t = transform();
    float sx = _flipX ? -1.0f : 1.0f, sy = _flipY ? -1.0f : 1.0f;
    auto vertex = [&](float x, float y, float u, float v) {
        Vector2 world = t.TransformPoint({x * sx, y * sy});
        return SDL_Vertex{ctx.ToPixels(world), color, {u, v}};
    };
    auto base = static_cast<int>(ctx.vertices->size());
    float x0 = local.x, x1 = local.x + local.width, y0 = local.y, y1 = local.y + local.height;
    float u0 = uv.x, u1 = uv.x + uv.w, v0 = uv.y, v1 = uv.y + uv.h;
    ctx.vertices->push_back(vertex(x0, y0, u0, v1));
    ctx.vertices->push_back(vertex(x1, y0, u1, v1));
    ctx.vertices->push_back(vertex(x1, y1, u1, v0));
    ctx.vertices->push_back(vertex(x0, y1, u0, v0));
    // SDL 2.26's software renderer redraws a quad whose sides lie along the axes as a plain
    // copy, which loses a quarter turn (the picture comes out squashed, unturned). A
    // hundredth of a pixel off the axis keeps it a pair of triangles.
    SDL_Vertex& first = (*ctx.vertices)[static_cast<std::size_t>(base)];
    const SDL_Vertex& second = (*ctx.vertices)[static_cast<std::size_t>(base) + 1];
    if (first.position.x == second.position.x && first.position.y != second.position.y)
        first.position.x += 0.01f;
    for (int i : {0, 1, 2, 0, 2, 3})
        ctx.indices->push_back(base + i);
}

SDL_Texture* SpriteRenderer::DensityTexture::Get() {
    if (!asked) {
        asked = true;
        texture = ctx->textureOf(*art, density, width, height);
    }
    return texture;
}

namespace {

// The software renderer scales a flipped or stretched copy through a temporary as
// large as the destination: a sprite magnified a thousand times would need gigabytes.
// Copies larger than this draw only their part on screen.
constexpr float MaxCopySide = 2048;

// Cuts `src` to the whole texels covering the on-screen part of `dst`, and `dst` to
// match. False when nothing shows.
bool Overlaps(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool CropToScreen(const SDL_FRect& screen, SDL_RendererFlip flip, SDL_Rect& src, SDL_FRect& dst) {
    SDL_FRect visible;
    if (!SDL_IntersectFRect(&dst, &screen, &visible))
        return false;
    bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    // Texels per destination pixel, and where the visible part starts along the source.
    double kx = src.w / static_cast<double>(dst.w), ky = src.h / static_cast<double>(dst.h);
    double ox = flipX ? (dst.x + dst.w) - (visible.x + visible.w) : visible.x - dst.x;
    double oy = flipY ? (dst.y + dst.h) - (visible.y + visible.h) : visible.y - dst.y;
    int x0 = std::clamp(static_cast<int>(std::floor(ox * kx)), 0, src.w);
    int x1 = std::clamp(static_cast<int>(std::ceil((ox + visible.w) * kx)), x0, src.w);
    int y0 = std::clamp(static_cast<int>(std::floor(oy * ky)), 0, src.h);
    int y1 = std::clamp(static_cast<int>(std::ceil((oy + visible.h) * ky)), y0, src.h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    // The destination of those whole texels: a little beyond the screen, never far.
    double dx0 = x0 / kx, dx1 = x1 / kx, dy0 = y0 / ky, dy1 = y1 / ky;
    SDL_FRect cut{static_cast<float>(flipX ? dst.x + dst.w - dx1 : dst.x + dx0),
                  static_cast<float>(flipY ? dst.y + dst.h - dy1 : dst.y + dy0),
                  static_cast<float>(dx1 - dx0), static_cast<float>(dy1 - dy0)};
    src = {src.x + x0, src.y + y0, x1 - x0, y1 - y0};
    // A texel wider than this on its own: squeeze it onto the visible part (a slight
    // misplacement of its edges beats a temporary of gigabytes).
    if (cut.w > MaxCopySide || cut.h > MaxCopySide)
        cut = visible;
    dst = cut;
    return true;
}

// Scaled or mirrored art as two textured triangles. The software renderer scales a
// blended copy (and mirrors any copy) through temporary surfaces, heap calls every
// frame; triangles it fills in place. A quad whose sides lie exactly along the axes it
// would turn back into a copy, so one corner sits a hundredth of a pixel off.
void CopyAsTriangles(const DrawContext& ctx, SDL_Texture* texture, int texW, int texH, SDL_Rect src,
                     SDL_FRect dst, SDL_RendererFlip flip, SDL_Color tint) {
    float u0 = static_cast<float>(src.x) / static_cast<float>(texW);
    float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(texW);
    float v0 = static_cast<float>(src.y) / static_cast<float>(texH);
    float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(texH);
    if (flip & SDL_FLIP_HORIZONTAL)
        std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL)
        std::swap(v0, v1);
    float x0 = dst.x, x1 = dst.x + dst.w, y0 = dst.y, y1 = dst.y + dst.h;
    auto& verts = *ctx.vertices;
    auto& idx = *ctx.indices;
    verts.clear();
    idx.clear();
    verts.push_back({{x0 + 0.01f, y0}, tint, {u0, v0}});
    verts.push_back({{x1, y0}, tint, {u1, v0}});
    verts.push_back({{x1, y1}, tint, {u1, v1}});
    verts.push_back({{x0, y1}, tint, {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3})
        idx.push_back(i);
    // The tint rides on the vertices.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(ctx.renderer, texture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

} // namespace

// Edges snapped to whole pixels, so neighbouring tiles share them, and the art
// rasterised at exactly the size between them (mirrored or turned ahead too): the
// software renderer then blits it 1:1, with neither resampling nor a temporary surface.
bool SpriteRenderer::CopyOneToOne(const DrawContext& ctx, const SDL_FRect& dst, Vector2 whole,
                                  Orientation turn, SDL_Color tint) const {
    int x0 = static_cast<int>(std::lround(dst.x)), x1 = static_cast<int>(std::lround(dst.x + dst.w));
    int y0 = static_cast<int>(std::lround(dst.y)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return true; // thinner than half a pixel: nothing shows
    // A size that changes from frame to frame (a pulsing or growing sprite) would need
    // a new raster every frame: such sprites are scaled until their size settles. The
    // first draw is taken as settled, so a single drawn frame (a screenshot) is sharp.
    float pieceW = dst.w / std::max(whole.x, 1e-6f), pieceH = dst.h / std::max(whole.y, 1e-6f);
    bool first = _drawnSize.x < 0;
    bool same = std::fabs(pieceW - _drawnSize.x) < 0.01f && std::fabs(pieceH - _drawnSize.y) < 0.01f;
    // Gathering leaves the drawn size alone: a parked or hidden sprite far away is
    // measured less exactly than where it will show.
    if (!ctx.gathering) {
        _steadyDraws = same ? std::min(_steadyDraws + 1, SettleDraws) : 0;
        _drawnSize = {pieceW, pieceH};
        if (!first && !same)
            return false;
    }
    // The whole picture's size in pixels, the same wherever it stands: moving art keeps
    // one raster (snapped edges would ask for a pixel more or less as it goes); a cut
    // tile copies a part of it.
    int fullW = std::max(1, static_cast<int>(std::lround(pieceW)));
    int fullH = std::max(1, static_cast<int>(std::lround(pieceH)));
    int partW = std::clamp(static_cast<int>(std::lround(static_cast<float>(fullW) * std::min(whole.x, 1.0f))),
                           1, fullW);
    int partH = std::clamp(static_cast<int>(std::lround(static_cast<float>(fullH) * std::min(whole.y, 1.0f))),
                           1, fullH);
    // A size held for a frame or two (the top of a bounce) gets a raster only when one
    // is ready; a new one is made once the size has held for SettleDraws frames.
    if (!ctx.gathering && !first && _steadyDraws < SettleDraws && ctx.rasterReady &&
        !ctx.rasterReady(*_sprite.GetTexture(), fullW, fullH, turn.flipX, turn.flipY, turn.transpose))
        return false;
    OpaquePart opaque;
    SDL_Texture* texture =
        ctx.rasterOf(*_sprite.GetTexture(), fullW, fullH, turn.flipX, turn.flipY, turn.transpose, &opaque);
    if (ctx.gathering)
        return true;
    if (!texture)
        return false;
    // The bottom-left of the picture lies elsewhere in a mirrored raster.
    SDL_Rect src{turn.flipX ? fullW - partW : 0, turn.flipY ? 0 : fullH - partH, partW, partH};
    if (_drawMode != SpriteDrawMode::Tiled) {
        w = partW;
        h = partH;
    } else if ((w != partW || h != partH) && std::abs(w - partW) <= 1 && std::abs(h - partH) <= 1) {
        // Tiles keep their snapped edges, so neighbours meet without a seam; one a pixel
        // narrower than the raster leaves out its last column or row, one a pixel wider
        // repeats it. All 1:1 copies of the one raster: scaled as triangles, a floor of
        // such tiles took ten times the rest of a level's drawing.
        const int cw = std::min(w, partW), ch = std::min(h, partH);
        auto piece = [&](int sx, int sy, int dx, int dy, int pw, int ph) {
            Renderer::CopyOneToOne(ctx.renderer, texture, SDL_Rect{src.x + sx, src.y + sy, pw, ph},
                                   SDL_Rect{x0 + dx, y0 + dy, pw, ph}, tint, opaque);
        };
        piece(0, 0, 0, 0, cw, ch);
        if (w > partW)
            piece(partW - 1, 0, partW, 0, 1, ch);
        if (h > partH)
            piece(0, partH - 1, 0, partH, cw, 1);
        if (w > partW && h > partH)
            piece(partW - 1, partH - 1, partW, partH, 1, 1);
        return true;
    } else if (w != partW || h != partH) {
        CopyAsTriangles(
            ctx, texture, fullW, fullH, src,
            {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)},
            SDL_FLIP_NONE, tint);
        return true;
    }
    Renderer::CopyOneToOne(ctx.renderer, texture, src, SDL_Rect{x0, y0, w, h}, tint, opaque);
    return true;
}

// How the picture lies on screen when its edges run along the screen's: the screen
// direction of its left-to-right axis `u` and its top-to-bottom axis `v`. False when
// it is turned by other than a quarter turn.
bool SpriteRenderer::ScreenOrientation(const DrawContext& ctx, Orientation& turn) const {
    const Transform& t = transform();
    float degrees = t.Rotation();
    float quarters = std::round(degrees / 90.0f);
    if (std::fabs(degrees - quarters * 90.0f) > 1e-3f)
        return false;
    float sx = _flipX ? -1.0f : 1.0f, sy = _flipY ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return ctx.ToPixels(t.TransformPoint({x * sx, y * sy})); };
    SDL_FPoint origin = at(0, 0), right = at(1, 0), down = at(0, -1);
    float ux = right.x - origin.x, uy = right.y - origin.y;
    float vx = down.x - origin.x, vy = down.y - origin.y;
    turn.transpose = std::fabs(uy) > std::fabs(ux);
    turn.flipX = (turn.transpose ? uy : ux) < 0;
    turn.flipY = (turn.transpose ? vx : vy) < 0;
    // Mirroring the picture's own x axis turns u round, its y axis v.
    turn.flipX = turn.flipX != _gatherMirror.flipX;
    turn.flipY = turn.flipY != _gatherMirror.flipY;
    return true;
}

// Sprites whose edges run along the screen's (nearly all of a level) are copied as
// rectangles, which the software renderer blits far faster than it fills textured triangles.
bool SpriteRenderer::DrawAxisAligned(const DrawContext& ctx, DensityTexture& scaled, Rect local) const {
    const Transform& t = transform();
    Vector2 scale = t.LossyScale();
    if (scale.x == 0 || scale.y == 0)
        return true;
    Orientation turn;
    if (!ScreenOrientation(ctx, turn))
        return false;
    // A quarter-turned picture has only its 1:1 copy (from a transposed raster), and
    // tiles are not cut along turned edges: the rest is drawn as triangles.
    if (turn.transpose && _drawMode != SpriteDrawMode::Simple)
        return false;
    SDL_RendererFlip flip = static_cast<SDL_RendererFlip>((turn.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                          (turn.flipY ? SDL_FLIP_VERTICAL : 0));
    float sx = _flipX ? -1.0f : 1.0f, sy = _flipY ? -1.0f : 1.0f;
    SDL_Color tint = ToSdlColor(_color);
    // `part` is the piece's rectangle in sprite space, `whole` the fraction of the
    // picture it shows (a cut tile shows its bottom-left part). False: not drawn.
    auto copy = [&](Rect part, Vector2 whole) {
        // Opposite corners in world space; flipping, turning and a negative scale may swap them.
        Vector2 a = t.TransformPoint({part.x * sx, part.y * sy});
        Vector2 b = t.TransformPoint({(part.x + part.width) * sx, (part.y + part.height) * sy});
        SDL_FPoint pa = ctx.ToPixels(a), pb = ctx.ToPixels(b);
        SDL_FRect dst{std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::fabs(pb.x - pa.x),
                      std::fabs(pb.y - pa.y)};
        if (!ctx.gatheringAhead && !Overlaps(dst, ctx.screen))
            return true; // a tile of a large area that lies off screen
        if (dst.w <= MaxCopySide && dst.h <= MaxCopySide && CopyOneToOne(ctx, dst, whole, turn, tint))
            return true;
        if (turn.transpose)
            return false;
        SDL_Texture* texture = scaled.Get();
        if (!texture)
            return true;
        // A cut tile shows the bottom-left part of the picture.
        int srcW = std::max(1, static_cast<int>(std::lround(scaled.width * whole.x)));
        int srcH = std::max(1, static_cast<int>(std::lround(scaled.height * whole.y)));
        SDL_Rect src{0, scaled.height - srcH, srcW, srcH};
        // Within a pixel of the texture's own size: snap the edges to whole pixels, which
        // mostly gives a sharp 1:1 copy, and neighbouring tiles share their edges.
        if (std::fabs(dst.w - src.w) < 1 && std::fabs(dst.h - src.h) < 1) {
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        }
        if (!CropToScreen(ctx.screen, flip, src, dst))
            return true;
        CopyAsTriangles(ctx, texture, scaled.width, scaled.height, src, dst, flip, tint);
        return true;
    };
    if (_drawMode == SpriteDrawMode::Simple)
        return copy(local, {1, 1});
    Vector2 tile = _sprite.Size();
    for (float y = 0; y < local.height - 1e-5f; y += tile.y) {
        float h = std::min(tile.y, local.height - y);
        for (float x = 0; x < local.width - 1e-5f; x += tile.x) {
            float w = std::min(tile.x, local.width - x);
            copy({local.x + x, local.y + y, w, h}, {w / tile.x, h / tile.y});
        }
    }
    return true;
}

void SpriteRenderer::MaySwitchTo(const Sprite& sprite) {
    if (!sprite.Empty() && std::find(_alternates.begin(), _alternates.end(), sprite) == _alternates.end())
        _alternates.push_back(sprite);
}

void SpriteRenderer::Draw(const DrawContext& ctx) {
    if (!ctx.gatheringAhead) {
        DrawPicture(ctx);
        return;
    }
    // Hidden now, or off screen: its picture was not asked for yet (asking again is free).
    DrawPicture(ctx);
    GatherAlternates(ctx);
}

// Each picture it may show, in each facing it may take, asked for as if drawn now (at
// this transform and camera), so the first frame's pass makes those rasters too.
void SpriteRenderer::GatherAlternates(const DrawContext& ctx) {
    if (_mayTurn) {
        // Every picture in every quarter turn (a member crawling up, down or back), and
        // the raster it is scaled from when turned in between.
        bool mirrored = _mayMirrorX || _mayMirrorY;
        auto gather = [&](const Sprite& picture) {
            GatherTurns(ctx, picture, mirrored);
            if (picture.Empty())
                return;
            const Texture& art = *picture.GetTexture();
            int w, h;
            ctx.textureOf(art, ctx.pixelsPerUnit / (picture.PixelsPerUnit() * art.Scale()), w, h);
        };
        gather(_sprite);
        for (const Sprite& picture : _alternates)
            gather(picture);
        return;
    }
    if (_alternates.empty() && !_mayMirrorX && !_mayMirrorY) {
        GatherQuarterTurns(ctx);
        return;
    }
    Sprite shown = _sprite;
    Vector2 drawnSize = _drawnSize;
    auto facings = [&](const Sprite& picture, bool withPlain) {
        for (int m = 0; m < 4; ++m) {
            bool x = (m & 1) != 0, y = (m & 2) != 0;
            if ((x && !_mayMirrorX) || (y && !_mayMirrorY) || (m == 0 && !withPlain))
                continue;
            _sprite = picture;
            _drawnSize = {-1, -1};
            _gatherMirror = {x, y, false};
            DrawPicture(ctx);
        }
    };
    facings(shown, false);
    for (const Sprite& picture : _alternates)
        if (picture != shown)
            facings(picture, true);
    _sprite = std::move(shown);
    _drawnSize = drawnSize;
    _gatherMirror = {};
    GatherQuarterTurns(ctx);
}

// Art turning freely (a spinning saw) is drawn as triangles, except when it passes a
// quarter turn exactly: then it is copied 1:1 from the raster of that turn.
void SpriteRenderer::GatherQuarterTurns(const DrawContext& ctx) {
    Orientation turn;
    if (ScreenOrientation(ctx, turn))
        return;
    GatherTurns(ctx, _sprite, false);
}

// The rasters of `picture` in the four quarter turns its renderer reaches by turning
// (in all eight orientations with `mirrored`), at the size it is drawn now.
void SpriteRenderer::GatherTurns(const DrawContext& ctx, const Sprite& picture, bool mirrored) {
    if (picture.Empty() || _color.a <= 0 || _drawMode != SpriteDrawMode::Simple)
        return;
    const Transform& t = transform();
    float sx = _flipX ? -1.0f : 1.0f, sy = _flipY ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return ctx.ToPixels(t.TransformPoint({x * sx, y * sy})); };
    SDL_FPoint origin = at(0, 0), right = at(1, 0), down = at(0, -1);
    float ux = right.x - origin.x, uy = right.y - origin.y, vx = down.x - origin.x, vy = down.y - origin.y;
    Vector2 size = picture.Size();
    float pictureW = std::hypot(ux, uy) * size.x, pictureH = std::hypot(vx, vy) * size.y;
    if (pictureW > MaxCopySide || pictureH > MaxCopySide)
        return;
    int w = std::max(1, static_cast<int>(std::lround(pictureW)));
    int h = std::max(1, static_cast<int>(std::lround(pictureH)));
    // Turning alone reaches four of the eight orientations; which four, a mirror decides.
    bool flipped = ux * vy - uy * vx < 0;
    static constexpr Orientation Turns[2][4] = {
        {{false, false, false}, {true, true, false}, {true, false, true}, {false, true, true}},
        {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}}};
    for (int m = 0; m < 2; ++m) {
        if (m == 1 && !mirrored)
            break;
        for (const Orientation& o : Turns[(flipped ? 1 : 0) ^ m])
            ctx.rasterOf(*picture.GetTexture(), o.transpose ? h : w, o.transpose ? w : h, o.flipX, o.flipY,
                         o.transpose, nullptr);
    }
}

void SpriteRenderer::DrawPicture(const DrawContext& ctx) {
    if (_sprite.Empty() || _color.a <= 0)
        return;
    // Rasterised at the camera's density: one texture pixel per screen pixel at scale 1.
    // Made only for what is not copied 1:1 (most art never needs it).
    const Texture& art = *_sprite.GetTexture();
    DensityTexture scaled{&ctx, &art, ctx.pixelsPerUnit / (_sprite.PixelsPerUnit() * art.Scale())};
    SDL_Color color = ToSdlColor(_color);
    Rect local = LocalBounds();
    if (_drawMode == SpriteDrawMode::Tiled) {
        Vector2 tile = _sprite.Size();
        if (tile.x <= 0 || tile.y <= 0 || local.width <= 0 || local.height <= 0)
            return;
        // A huge area of tiny tiles is a content mistake; skip it rather than stall.
        constexpr int MaxTiles = 4096;
        float cols = std::ceil(local.width / tile.x), rows = std::ceil(local.height / tile.y);
        if (cols * rows > MaxTiles) {
            if (!_warnedTiles)
                Log::Warning("sprite " + _sprite.Name() + " on " + gameObject().Name() +
                             ": tiled area needs " + std::to_string(static_cast<long long>(cols * rows)) +
                             " tiles, more than " + std::to_string(MaxTiles) + "; not drawn");
            _warnedTiles = true;
            return;
        }
    }
    if (DrawAxisAligned(ctx, scaled, local))
        return;
    SDL_Texture* texture = scaled.Get();
    if (!texture)
        return;

    // Rotated: textured triangles, tinted through the vertex colour. The renderer takes
    // vertex positions as ints deep inside: a sprite millions of pixels across is not drawn.
    if (Rect bounds;
        WorldBounds(bounds) && std::max(bounds.width, bounds.height) * ctx.pixelsPerUnit > 1e6f) {
        if (!_warnedTiles)
            Log::Warning("sprite " + _sprite.Name() + " on " + gameObject().Name() +
                         ": more than a million pixels across on screen (check its scale); not drawn");
        _warnedTiles = true;
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ctx.vertices->clear();
    ctx.indices->clear();
    if (_drawMode == SpriteDrawMode::Simple) {
        AddQuad(ctx, local, {0, 0, 1, 1}, color);
    } else {
        Vector2 tile = _sprite.Size();
        for (float y = 0; y < local.height - 1e-5f; y += tile.y) {
            float h = std::min(tile.y, local.height - y);
            for (float x = 0; x < local.width - 1e-5f; x += tile.x) {
                float w = std::min(tile.x, local.width - x);
                float uw = w / tile.x, vh = h / tile.y;
                AddQuad(ctx, {local.x + x, local.y + y, w, h}, {0, 1 - vh, uw, vh}, color);
            }
        }
    }
    SDL_RenderGeometry(ctx.renderer, texture, ctx.vertices->data(), static_cast<int>(ctx.vertices->size()),
                       ctx.indices->data(), static_cast<int>(ctx.indices->size()));
}

} // namespace Engine

namespace Engine {

ROACH_REGISTER_COMPONENT(SpriteRenderer, [](SpriteRenderer& s, FieldReader& r) {
    Sprite sprite = ReadSprite(r, "sprite", s.GetSprite());
    if (sprite && (r.Has("pivot") || r.Has("pixelsPerUnit")))
        sprite = Sprite(sprite.GetTexture(), r.Vec2("pivot", sprite.Pivot()),
                        r.Float("pixelsPerUnit", sprite.PixelsPerUnit(), 0.001f));
    s.SetSprite(std::move(sprite));
    s.SetColor(r.Colour("color", s.GetColor()));
    s.SetFlipX(r.Bool("flipX", s.FlipX()));
    s.SetFlipY(r.Bool("flipY", s.FlipY()));
    s.SetSortingOrder(r.Int("sortingOrder", s.SortingOrder()));
    s.SetDrawMode(
        static_cast<SpriteDrawMode>(r.Enum("drawMode", {"Simple", "Tiled"}, static_cast<int>(s.DrawMode()))));
    s.SetTiledSize(r.Vec2("size", s.TiledSize()));
    if (r.Bool("mayTurn", false))
        s.MayTurn();
});

} // namespace Engine
