// The concrete collider shapes and their content-file fields.
#include "engine/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace Engine {
namespace {
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void BoxCollider2D::SetSize(Vector2 size) {
    // NaN passes both <= 0 tests, so the finite check has to stand beside them. Rejecting before
    // the assignment leaves the old size and shape in force.
    if (!Finite(size) || size.x <= 0 || size.y <= 0)
        Reject("size", "must have both sides finite and > 0");
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(ColliderShapeSink& sink) const {
    Vector2 h = _size * 0.5f;
    const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    sink.Polygon(corners, 4);
}

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0)
        Reject("radius", "must be finite and > 0");
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(ColliderShapeSink& sink) const {
    sink.Circle({0, 0}, _radius);
}

void CapsuleCollider2D::SetSize(Vector2 size) {
    if (!Finite(size) || size.x <= 0 || size.y <= 0)
        Reject("size", "must have both sides finite and > 0");
    _size = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    _direction = direction;
    ShapeChanged();
}

// Builds the capsule from up to three overlapping shapes: a circle at each end and a rectangle
// between their centres. With the default size 0.5 x 1, vertical, r is 0.25 and half is 0.25, so
// the circles sit at (0, 0.25) and (0, -0.25) and the rectangle spans -0.25..0.25 both ways.
void CapsuleCollider2D::BuildShape(ColliderShapeSink& sink) const {
    bool vertical = _direction == CapsuleDirection2D::Vertical;
    float across = vertical ? _size.x : _size.y;
    float along = vertical ? _size.y : _size.x;
    float r = across * 0.5f;
    float half = along * 0.5f - r; // centre of each round end from the middle
    // With no length left between the ends the rectangle would be flat or inverted, so one circle
    // over the longer side replaces it. A vertical 2 x 1 capsule has r = 1 and half = -0.5, and
    // becomes a circle of radius 1.
    if (half <= 0) {
        sink.Circle({0, 0}, std::max(across, along) * 0.5f);
        return;
    }
    Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
    Vector2 side = vertical ? Vector2{r, 0} : Vector2{0, r};
    sink.Circle(axis * half, r);
    sink.Circle(axis * -half, r);
    // This order is counter-clockwise when vertical and clockwise when horizontal; the sink
    // accepts either winding.
    const Vector2 body[4] = {axis * -half - side, axis * -half + side, axis * half + side,
                             axis * half - side};
    sink.Polygon(body, 4);
}

// The list is checked in full before it is moved in, so a rejected one leaves the previous outline
// untouched.
void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points.size() < 3)
        Reject("points", "needs at least 3 points");
    for (Vector2 p : points)
        if (!Finite(p))
            Reject("points", "must be finite");
    _points = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShape(ColliderShapeSink& sink) const {
    sink.Polygon(_points.data(), static_cast<int>(_points.size()));
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points.size() < 2)
        Reject("points", "needs at least 2 points");
    for (Vector2 p : points)
        if (!Finite(p))
            Reject("points", "must be finite");
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::BuildShape(ColliderShapeSink& sink) const {
    // Each point is joined to the one before it and the last is not joined to the first: 3 points
    // give 2 segments. Starting at 1 keeps i - 1 in range.
    for (std::size_t i = 1; i < _points.size(); ++i)
        sink.Segment(_points[i - 1], _points[i]);
}

// ---------------------------------------------------------------------------
// [SECTION] Content fields
// ---------------------------------------------------------------------------

namespace {

// Fields every collider shares. A rejected value names the object through Fail.
template <class Fn> void Guard(FieldReader& r, std::string_view field, Fn&& set) {
    // Runs the read and the setter together and turns the setter's std::invalid_argument into a
    // failure on this field. Other exception types pass through.
    try {
        set();
    } catch (const std::invalid_argument& e) {
        r.Fail(field, e.what());
    }
}

// Current values serve as fallbacks, so the defaults live only in the class. The limits given to
// the reader match those the setters enforce and must change with them.
void ReadCommon(Collider2D& c, FieldReader& r) {
    c.SetOffset(r.Vec2("offset", c.Offset()));
    c.SetIsTrigger(r.Bool("isTrigger", c.IsTrigger()));
    c.SetDensity(r.Float("density", c.Density(), 0));
    c.SetFriction(r.Float("friction", c.Friction(), 0));
    c.SetBounciness(r.Float("bounciness", c.Bounciness(), 0, 1));
}

} // namespace

ROACH_REGISTER_COMPONENT(BoxCollider2D, [](BoxCollider2D& c, FieldReader& r) {
    ReadCommon(c, r);
    Guard(r, "size", [&] { c.SetSize(r.Vec2("size", c.Size())); });
});

ROACH_REGISTER_COMPONENT(CircleCollider2D, [](CircleCollider2D& c, FieldReader& r) {
    ReadCommon(c, r);
    Guard(r, "radius", [&] { c.SetRadius(r.Float("radius", c.Radius())); });
});

ROACH_REGISTER_COMPONENT(CapsuleCollider2D, [](CapsuleCollider2D& c, FieldReader& r) {
    ReadCommon(c, r);
    Guard(r, "size", [&] { c.SetSize(r.Vec2("size", c.Size())); });
    // The index of the name is cast to the enum, so the list must keep the order of the
    // enumerators: Vertical is 0, Horizontal is 1.
    c.SetDirection(static_cast<CapsuleDirection2D>(
        r.Enum("direction", {"Vertical", "Horizontal"}, static_cast<int>(c.Direction()))));
});

ROACH_REGISTER_COMPONENT(PolygonCollider2D, [](PolygonCollider2D& c, FieldReader& r) {
    ReadCommon(c, r);
    // The list is read without a fallback, so the test lets a collider without the field keep its
    // built-in points.
    if (r.Has("points"))
        Guard(r, "points", [&] { c.SetPoints(r.Vec2List("points")); });
});

ROACH_REGISTER_COMPONENT(EdgeCollider2D, [](EdgeCollider2D& c, FieldReader& r) {
    ReadCommon(c, r);
    if (r.Has("points"))
        Guard(r, "points", [&] { c.SetPoints(r.Vec2List("points")); });
});

ROACH_REGISTER_COMPONENT(Rigidbody2D, [](Rigidbody2D& b, FieldReader& r) {
    // As with the capsule's direction, the names must stay in the order of RigidbodyType2D's
    // values.
    b.SetBodyType(static_cast<RigidbodyType2D>(
        r.Enum("bodyType", {"Dynamic", "Kinematic", "Static"}, static_cast<int>(b.BodyType()))));
    b.SetGravityScale(r.Float("gravityScale", b.GravityScale()));
    b.SetFixedRotation(r.Bool("fixedRotation", b.FixedRotation()));
    b.SetLinearDrag(r.Float("linearDrag", b.LinearDrag(), 0));
    b.SetAngularDrag(r.Float("angularDrag", b.AngularDrag(), 0));
    b.SetBullet(r.Bool("bullet", b.IsBullet()));
    // SetMass is called only when the content gives a mass; the 1 is just the reader's fallback
    // argument, and the lower limit keeps the mass above zero.
    if (r.Has("mass"))
        b.SetMass(r.Float("mass", 1, 1e-6f));
    b.SetVelocity(r.Vec2("velocity", b.Velocity()));
});

} // namespace Engine
