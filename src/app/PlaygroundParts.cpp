// Small behaviours for the Playground scene, which shows the physics on its own:
// a lamp that lights while something is in its sensor, and a platform that shuttles.

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace App {

/// Tints the object's sprite with `litColor` while any collider is inside its trigger.
class SensorLamp final : public Engine::Component {
public:
    Engine::Color litColor{1.0f, 0.85f, 0.2f, 1};
    Engine::Color idleColor{0.35f, 0.35f, 0.4f, 1};

    int Inside() const { return _inside; }
    void Start() override { Show(); }
    void OnTriggerEnter2D(Engine::Collider2D&) override {
        ++_inside;
        Show();
    }
    void OnTriggerExit2D(Engine::Collider2D&) override {
        if (_inside > 0)
            --_inside;
        Show();
    }

private:
    void Show() {
        if (auto* sprite = gameObject().GetComponent<Engine::SpriteRenderer>())
            sprite->SetColor(_inside > 0 ? litColor : idleColor);
    }
    int _inside = 0;
};

/// Moves its transform back and forth along `travel` (world units) with a period in
/// seconds of scaled time. On a kinematic body the physics turns the moves into velocity.
class Shuttle final : public Engine::Component {
public:
    Engine::Vector2 travel{3, 0};
    float period = 4;

    void Start() override { _origin = transform().Position(); }
    void Update() override {
        _time += Engine::Time::DeltaTime();
        float phase = 0.5f - 0.5f * std::cos(_time * 2 * Engine::Mathf::Pi / period);
        transform().SetPosition(_origin + travel * phase);
    }

private:
    Engine::Vector2 _origin{};
    float _time = 0;
};

ROACH_REGISTER_COMPONENT(SensorLamp, [](SensorLamp& c, Engine::FieldReader& r) {
    c.litColor = r.Colour("litColor", c.litColor);
    c.idleColor = r.Colour("idleColor", c.idleColor);
});
ROACH_REGISTER_COMPONENT(Shuttle, [](Shuttle& c, Engine::FieldReader& r) {
    c.travel = r.Vec2("travel", c.travel);
    c.period = r.Float("period", c.period, 0.1f, 600);
});

} // namespace App
