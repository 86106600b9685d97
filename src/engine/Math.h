/*
 * Supplies small value types for 2D vectors, colours and rectangles, plus scalar float helpers,
 * all inline and without shared state. Vector arithmetic returns new values, except the compound
 * operators, which change their left side. Colour text is first packed into one integer and then
 * split into float channels. The types' equality operators compare exactly; Approximately is the
 * tolerant test for single floats.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace Engine {

/// A 2D vector in world units (or pixels where a caller says so).
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A length of 1e-9 or less gives the zero vector instead of a division by almost nothing, so
    // the result is not always of length 1. (3, 4) has length 5 and gives (0.6, 0.8).
    Vector2 Normalized() const {
        float l = Length();
        return l > 1e-9f ? Vector2{x / l, y / l} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // t is not clamped: from (0, 0) to (2, 0), t = 1.5 gives (3, 0).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

/// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// 0xRRGGBBAA.
    static constexpr Color FromRgba(unsigned rgba) {
        return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
                (rgba & 0xff) / 255.0f};
    }
    /// "#rrggbb" (opaque) or "#rrggbbaa", either case; nothing for anything else.
    static constexpr std::optional<Color> FromHex(std::string_view text) {
        // The empty check must come before text[0] is read.
        if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9))
            return std::nullopt;
        unsigned rgba = 0;
        for (char c : text.substr(1)) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0)
                return std::nullopt;
            // Each digit takes four bits, so eight digits exactly fill a 32-bit value.
            rgba = rgba << 4 | static_cast<unsigned>(d);
        }
        // Moves red up to the top byte where FromRgba expects it: "#ff8000" packs to 0xff8000 and
        // becomes 0xff8000ff.
        if (text.size() == 7)
            rgba = rgba << 8 | 0xffu;
        return FromRgba(rgba);
    }
};

/// A rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both. A
    // negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// NaN fails both comparisons and comes back unchanged.
inline constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr float Clamp01(float v) {
    return Clamp(v, 0, 1);
}
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}
// The tolerance is a millionth of the larger magnitude: 1000 and 1000.0005 match (limit 0.001),
// while 0 and 1e-7 do not (limit 1e-13). The tiny floor lets two zeros match under the strict
// comparison.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-35f);
}
} // namespace Mathf

} // namespace Engine
