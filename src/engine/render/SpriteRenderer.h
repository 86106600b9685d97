#pragma once

#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <vector>

namespace Engine {

enum class SpriteDrawMode {
    Simple, ///< the sprite once, at its own size times the transform's scale
    Tiled,  ///< the sprite repeated over TiledSize() (world units) from its bottom-left corner
};

/// Draws a sprite at its object's transform (position, rotation, scale), tinted by a
/// colour whose alpha fades it. Flips mirror the picture about the pivot.
class SpriteRenderer : public RenderComponent {
public:
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

    /// Multiplies the picture; straight alpha, 0..1. White by default.
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    /// Area a tiled sprite covers, in world units before the transform's scale; the
    /// sprite's pivot places it. Negative sizes are taken as zero.
    Vector2 TiledSize() const { return _tiledSize; }
    void SetTiledSize(Vector2 size) { _tiledSize = {std::max(0.0f, size.x), std::max(0.0f, size.y)}; }

    /// Pictures this renderer may be switched to in play (animation frames, a pad's
    /// pressed picture, an oven turned on): their rasters are made with the scene's
    /// first frame, at the size each would be drawn, rather than on the frame each
    /// first shows. Repeats are ignored.
    void MaySwitchTo(const Sprite& sprite);
    const std::vector<Sprite>& Alternates() const { return _alternates; }
    /// The picture may be mirrored in play along its own x or y axis (a flip, or a
    /// negative scale of the object or a parent): both facings are made ahead too.
    /// The picture may be turned in play to any quarter turn (art that faces the way it
    /// crawls): every picture is made ahead in each of them.
    void MayTurn() { _mayTurn = true; }
    void MayMirror(bool x, bool y) {
        _mayMirrorX = _mayMirrorX || x;
        _mayMirrorY = _mayMirrorY || y;
    }

    /// Local rectangle (world units, before the transform) the picture covers.
    Rect LocalBounds() const;
    bool WorldBounds(Rect& bounds) const override;
    bool UsesRasters() const override { return true; }
    void Draw(const DrawContext& context) override;

private:
    /// A raster's orientation against the picture (Texture::RasteriseTo).
    struct Orientation {
        bool flipX = false;
        bool flipY = false;
        bool transpose = false;
    };
    /// The art's raster at the camera's density, fetched on first need.
    struct DensityTexture {
        const DrawContext* ctx;
        const Texture* art;
        float density;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool asked = false;
        SDL_Texture* Get();
    };
    bool ScreenOrientation(const DrawContext& ctx, Orientation& turn) const;
    /// While rasters are gathered: asks for those of the alternates and mirrored facings.
    void GatherAlternates(const DrawContext& ctx);
    void GatherQuarterTurns(const DrawContext& ctx);
    void GatherTurns(const DrawContext& ctx, const Sprite& picture, bool mirrored);
    void DrawPicture(const DrawContext& ctx);
    bool DrawAxisAligned(const DrawContext& ctx, DensityTexture& scaled, Rect local) const;
    bool CopyOneToOne(const DrawContext& ctx, const SDL_FRect& dst, Vector2 whole, Orientation turn,
                      SDL_Color tint) const;
    void AddQuad(const DrawContext& ctx, Rect local, SDL_FRect uv, SDL_Color color) const;

    Sprite _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _tiledSize{1, 1};
    bool _warnedTiles = false;
    std::vector<Sprite> _alternates;
    bool _mayMirrorX = false;
    bool _mayMirrorY = false;
    bool _mayTurn = false;
    /// Set while gathering a mirrored facing: toggles the orientation asked for.
    Orientation _gatherMirror;
    mutable Vector2 _drawnSize{-1, -1}; ///< pixel size of the whole picture at the last draw
    static constexpr int SettleDraws = 6;
    mutable int _steadyDraws = 0; ///< draws in a row at that size (at most SettleDraws)
};

} // namespace Engine
