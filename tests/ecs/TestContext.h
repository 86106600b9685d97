/*
 * Gives the tests a complete context with four component indices, entities with typed accessors
 * and one shared flag object. The accessors fill a component first and hand it over last, because
 * group handlers may read it during that call.
 */
#pragma once

#include "ecs/Context.h"

// A small context for the framework's own tests: two data components and a flag.
namespace EcsTest {

struct PositionComponent final : Ecs::IComponent {
    float x = 0;
    float y = 0;
};
struct SpeedComponent final : Ecs::IComponent {
    float value = 0;
};
struct MarkComponent final : Ecs::IComponent {};

// These numbers are positions in the name and type lists of Info(), so the order must be the same
// in all three places, and Total must equal their length.
constexpr int Position = 0;
constexpr int Speed = 1;
constexpr int Mark = 2;
constexpr int Unused = 3;
constexpr int Total = 4;

class TestEntity : public Ecs::Entity {
public:
    void ReplaceSpeed(float v) {
        auto& c = CreateComponent<SpeedComponent>(Speed);
        c.value = v;
        ReplaceComponent(Speed, &c);
    }
    void AddSpeed(float v) {
        auto& c = CreateComponent<SpeedComponent>(Speed);
        c.value = v;
        AddComponent(Speed, &c);
    }
    void AddPosition(float x, float y) {
        auto& c = CreateComponent<PositionComponent>(Position);
        c.x = x;
        c.y = y;
        AddComponent(Position, &c);
    }
    /// The write path of generated accessors: the object is filled where it lies in the pool.
    void WriteSpeed(float v) {
        ReplaceWith<SpeedComponent>(Speed, [&](SpeedComponent& c) { c.value = v; });
    }
    float speed() const { return Get<SpeedComponent>(Speed).value; }
};

// Unused borrows the flag's class, as each of the four indices needs a type entry.
inline Ecs::ContextInfo Info() {
    return Ecs::ContextInfo{"Test",
                            {"Position", "Speed", "Mark", "Unused"},
                            {Ecs::ComponentType::Of<PositionComponent>("EcsTest.PositionComponent"),
                             Ecs::ComponentType::Of<SpeedComponent>("EcsTest.SpeedComponent"),
                             Ecs::ComponentType::Of<MarkComponent>("EcsTest.MarkComponent"),
                             Ecs::ComponentType::Of<MarkComponent>("EcsTest.MarkComponent")}};
}

class TestContext : public Ecs::Context<TestEntity> {
public:
    TestContext() : Ecs::Context<TestEntity>(Total, 0, Info()) {}
};

// Has no data, so many entities can carry this one object. Being inline, it is the same object in
// each source file that includes the header.
inline MarkComponent SharedMark;

} // namespace EcsTest
