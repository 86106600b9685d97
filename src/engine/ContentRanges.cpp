#include "engine/ContentRanges.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

// World units are metres: a level is a few dozen units across and the camera shows
// about eight units of height. The limits sit far beyond any level we make and far
// below what breaks the physics library (sizes and offsets near float overflow, or a
// shape's area overflowing) or the renderer (a sprite thousands of screens wide).
// Vectors ([x, y]) and lists of numbers apply the range to each element.
constexpr double Far = 1e5;       ///< positions: farther than any level reaches
constexpr double Big = 1e4;       ///< lengths of one thing: sizes, offsets, travel
constexpr double MaxScale = 1000; ///< object scale; sizes times scale stay inside Big * MaxScale
constexpr double Fast = 1e4;      ///< speeds in units (or degrees) per second

constexpr std::array Table = {
    // component,          field,                  min,      max,      unit
    FieldRange{"", "position", -Far, Far, "world units"},
    FieldRange{"", "scale", -MaxScale, MaxScale, "factor"},
    FieldRange{"", "rotation", -36000, 36000, "degrees"},

    FieldRange{"BoxCollider2D", "size", 0, Big, "world units"},
    FieldRange{"BoxCollider2D", "offset", -Big, Big, "world units"},
    FieldRange{"CapsuleCollider2D", "size", 0, Big, "world units"},
    FieldRange{"CapsuleCollider2D", "offset", -Big, Big, "world units"},
    FieldRange{"CircleCollider2D", "radius", 0, Big, "world units"},
    FieldRange{"CircleCollider2D", "offset", -Big, Big, "world units"},
    FieldRange{"PolygonCollider2D", "points", -Big, Big, "world units"},
    FieldRange{"PolygonCollider2D", "offset", -Big, Big, "world units"},
    FieldRange{"EdgeCollider2D", "points", -Big, Big, "world units"},
    FieldRange{"EdgeCollider2D", "offset", -Big, Big, "world units"},
    FieldRange{"BoxCollider2D", "density", 0, 1e6, "kg per square unit"},
    FieldRange{"CapsuleCollider2D", "density", 0, 1e6, "kg per square unit"},
    FieldRange{"CircleCollider2D", "density", 0, 1e6, "kg per square unit"},
    FieldRange{"PolygonCollider2D", "density", 0, 1e6, "kg per square unit"},
    FieldRange{"EdgeCollider2D", "density", 0, 1e6, "kg per square unit"},
    FieldRange{"BoxCollider2D", "friction", 0, 100, "coefficient"},
    FieldRange{"CapsuleCollider2D", "friction", 0, 100, "coefficient"},
    FieldRange{"CircleCollider2D", "friction", 0, 100, "coefficient"},
    FieldRange{"PolygonCollider2D", "friction", 0, 100, "coefficient"},
    FieldRange{"EdgeCollider2D", "friction", 0, 100, "coefficient"},

    FieldRange{"Rigidbody2D", "gravityScale", -1000, 1000, "factor"},
    FieldRange{"Rigidbody2D", "linearDrag", 0, 1e4, "per second"},
    FieldRange{"Rigidbody2D", "angularDrag", 0, 1e4, "per second"},
    FieldRange{"Rigidbody2D", "mass", 1e-6, 1e6, "kg"},
    FieldRange{"Rigidbody2D", "velocity", -Fast, Fast, "units per second"},

    // A viewport is a part of the screen: [x, y, width, height], each 0..1.
    FieldRange{"Camera", "viewport", 0, 1, "fraction of the screen"},
    FieldRange{"Camera", "orthographicSize", 0.01, Big, "world units (half the view's height)"},
    FieldRange{"Camera", "depth", -1000, 1000, "draw order"},

    FieldRange{"SpriteRenderer", "size", 0, Big, "world units (tiled area)"},
    FieldRange{"SpriteRenderer", "pixelsPerUnit", 0.01, 1e5, "art pixels per world unit"},
    FieldRange{"SpriteRenderer", "pivot", -100, 100, "fraction of the sprite"},
    FieldRange{"LineRenderer", "positions", -Far, Far, "world units"},
    FieldRange{"LineRenderer", "width", 0, Big, "world units"},

    FieldRange{"RectTransform", "anchoredPosition", -1e5, 1e5, "canvas pixels"},
    FieldRange{"RectTransform", "sizeDelta", -1e5, 1e5, "canvas pixels"},
    FieldRange{"RectTransform", "pivot", -100, 100, "fraction of the rectangle"},
    FieldRange{"RectTransform", "anchorMin", -100, 100, "fraction of the parent"},
    FieldRange{"RectTransform", "anchorMax", -100, 100, "fraction of the parent"},
    FieldRange{"Label", "fontSize", 1, 1000, "canvas pixels"},

    FieldRange{"Animator", "speed", 0, 100, "factor"},
    FieldRange{"CameraFollow", "focusAreaSize", 0, Big, "world units"},
    FieldRange{"CameraFollow", "verticalOffset", -Big, Big, "world units"},
    FieldRange{"CameraFollow", "smoothing", 0, 100, "seconds"},
    FieldRange{"SpeedWrapper", "speed", 0, 1000, "units per second"},
    FieldRange{"SpeedWrapper", "maxSpeedOnIce", 0, 1000, "units per second"},
    FieldRange{"PhysicWrapper", "groundDetectorRadius", 0, 100, "world units"},
    FieldRange{"PhysicWrapper", "wallDetectorRadius", 0, 100, "world units"},
    FieldRange{"Shuttle", "travel", -Big, Big, "world units"},

    // Level objects. A knife at least every 0.1 s living at most 60 s keeps a thrower's
    // pool under 600 knives; an ease beyond 2 is not a speed profile any more.
    FieldRange{"KnifeController", "spawnTime", 0.1, 3600, "seconds"},
    FieldRange{"KnifeController", "firstKnifeDelay", 0, 3600, "seconds"},
    FieldRange{"KnifeController", "lifetime", 0, 60, "seconds"},
    FieldRange{"KnifeController", "speed", 0, 1000, "units per second"},
    FieldRange{"KnifeController", "direction", -Big, Big, "any length but zero"},
    FieldRange{"MovingController", "speed", 0, 1000, "units per second"},
    FieldRange{"MovingController", "waitTime", 0, 3600, "seconds"},
    FieldRange{"MovingController", "easeAmount", 0, 2, "profile shape"},
    FieldRange{"MovingController", "localWaypoints", -Big, Big, "world units from the start"},
    FieldRange{"PlatformController", "speed", 0, 1000, "units per second"},
    FieldRange{"PlatformController", "waitTime", 0, 3600, "seconds"},
    FieldRange{"PlatformController", "easeAmount", 0, 2, "profile shape"},
    FieldRange{"PlatformController", "localWaypoints", -Big, Big, "world units from the start"},
    FieldRange{"DamageWithPauses", "durationOn", 0, 3600, "seconds"},
    FieldRange{"DamageWithPauses", "durationOff", 0, 3600, "seconds"},
    FieldRange{"DamagableArea", "duration", 0, 3600, "seconds"},
    // A hover is a loop without end: a tiny rise time would spin the tween engine.
    FieldRange{"FlyObject", "duration", 0.02, 3600, "seconds"},
    FieldRange{"FlyObject", "offset", -Big, Big, "world units"},
    FieldRange{"Saw", "speed", -Fast, Fast, "degrees per second"},
    FieldRange{"SawObject", "sawSpeed", -Fast, Fast, "degrees per second"},

    // settings.json: a world with a gravity beyond this steps into overflow.
    FieldRange{"physics", "gravity", -1000, 1000, "units per second squared"},

    // Replay files (--replay): a pointer far off the screen is a broken file.
    FieldRange{"replay", "pointer", -1e5, 1e5, "logical pixels"},

    // Default: any other number of a content file.
    FieldRange{"*", "*", -1e6, 1e6, "any other number"},
};

} // namespace

std::span<const FieldRange> ContentRanges() {
    return Table;
}

const FieldRange& FindContentRange(std::string_view component, std::string_view field) {
    auto it = std::find_if(Table.begin(), Table.end() - 1,
                           [&](const FieldRange& r) { return r.component == component && r.field == field; });
    return *it; // the default row when nothing matched
}

} // namespace Engine
