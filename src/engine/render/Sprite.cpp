/*
 * Pairs a shared texture with a pivot and a density, and works out its world size; both Load
 * overloads go through the checking constructor.
 */
#include "engine/render/Sprite.h"

#include "engine/render/TextureCache.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

Sprite::Sprite(std::shared_ptr<const Texture> texture, Vector2 pivot, float pixelsPerUnit)
    : _texture(std::move(texture)), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {
    // Negating the comparison also rejects NaN, which compares false with everything; infinity
    // needs its own test.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        throw std::invalid_argument("Sprite: pixelsPerUnit must be a positive number, got " +
                                    std::to_string(pixelsPerUnit));
}

Sprite Sprite::Load(const std::string& name) {
    auto texture = TextureCache::Shared().Load(name);
    // The hints are read before the return moves `texture` away.
    Vector2 pivot{texture->PivotXHint(), texture->PivotYHint()};
    float ppu = texture->PixelsPerUnitHint();
    return Sprite(std::move(texture), pivot, ppu);
}

Sprite Sprite::Load(const std::string& name, Vector2 pivot, float pixelsPerUnit, float rasterScale) {
    return Sprite(TextureCache::Shared().Load(name, rasterScale), pivot, pixelsPerUnit);
}

Vector2 Sprite::Size() const {
    if (!_texture)
        return {};
    // A raster 400 wide at scale 2 with 100 pixels per unit gives 400 / (2 * 100) = 2 units.
    float artPixels = _texture->Scale() * _pixelsPerUnit;
    return {_texture->Width() / artPixels, _texture->Height() / artPixels};
}

const std::string& Sprite::Name() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return _texture ? _texture->Source() : none;
}

} // namespace Engine
