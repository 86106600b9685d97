#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

namespace Engine {

enum class CameraClearFlags {
    SolidColor, ///< fill its viewport with the background colour first
    Nothing,    ///< draw over what earlier cameras drew (a UI camera over the gameplay one)
};

/// An orthographic camera looking down -z at the x/y plane from its object's world
/// position (the transform's rotation and scale are not applied). Screen space is in
/// logical pixels with the origin at the bottom-left and y up, as Input gives pointers.
class Camera : public Component {
public:
    static constexpr int DefaultScreenWidth = 1280;
    static constexpr int DefaultScreenHeight = 720;

    /// Half the viewport's height, in world units (default 5). Throws
    /// std::invalid_argument unless positive.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight);

    /// Cameras draw in ascending depth; equal depths keep creation order.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    /// Bit n set: objects on layer n are drawn. All layers by default.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((_cullingMask >> layer) & 1u) != 0; }

    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }

    /// Part of the screen drawn to, normalised (0..1, from the bottom-left); whole screen
    /// by default. Throws std::invalid_argument for an empty or non-finite rectangle.
    Rect Viewport() const { return _viewport; }
    void SetViewport(Rect normalised);

    /// Size of the screen in logical pixels; the Renderer sets it to its output each frame.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    /// The viewport in logical pixels (bottom-left origin).
    Rect PixelRect() const;
    /// Viewport width over height.
    float Aspect() const;
    /// Logical pixels per world unit.
    float PixelsPerUnit() const { return PixelRect().height / (2 * _orthographicSize); }

    Vector2 WorldToScreenPoint(Vector2 world) const;
    Vector2 ScreenToWorldPoint(Vector2 screen) const;
    /// The world rectangle the viewport shows.
    Rect WorldView() const;

private:
    float _orthographicSize = 5;
    float _depth = 0;
    std::uint32_t _cullingMask = 0xffffffffu;
    Color _backgroundColor = Color::FromRgba(0x2a'21'1c'ffu);
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Rect _viewport{0, 0, 1, 1};
    int _screenWidth = DefaultScreenWidth;
    int _screenHeight = DefaultScreenHeight;
};

} // namespace Engine
