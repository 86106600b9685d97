#pragma once

#include "engine/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace Engine {

/// A picture to draw: a texture, the point of it that sits on the object's position
/// (the pivot) and how many of the art's own pixels make one world unit. A value type;
/// copies share the texture. An empty sprite draws nothing.
class Sprite {
public:
    Sprite() = default;
    /// `pivot` is normalised from the bottom-left corner: (0.5, 0.5) is the centre,
    /// (0.5, 0) the middle of the bottom edge. Throws std::invalid_argument when
    /// pixelsPerUnit is not positive.
    Sprite(std::shared_ptr<const Texture> texture, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    /// An art file through TextureCache::Shared() with the pivot and density the file
    /// declares (Texture's hints). Throws ContentError naming the file.
    static Sprite Load(const std::string& name);
    /// The same with the pivot and density given, rasterised at `rasterScale` times the
    /// file's size (sharper when drawn large; the world size stays the same).
    static Sprite Load(const std::string& name, Vector2 pivot, float pixelsPerUnit, float rasterScale = 1);

    bool Empty() const { return !_texture; }
    explicit operator bool() const { return !Empty(); }
    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// Size in world units at scale 1 (zero when empty).
    Vector2 Size() const;
    /// The texture's source, or "" when empty.
    const std::string& Name() const;

    /// Same texture, pivot and density.
    bool operator==(const Sprite& o) const {
        return _texture == o._texture && _pivot == o._pivot && _pixelsPerUnit == o._pixelsPerUnit;
    }

private:
    std::shared_ptr<const Texture> _texture;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100;
};

} // namespace Engine
