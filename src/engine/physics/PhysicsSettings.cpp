/*
 * Turns the "physics" settings object into a PhysicsSettings, starting from the defaults and
 * overwriting only the fields present. Each value is checked as it is read, and the first bad one
 * throws a ContentError naming the source and field, so a caller gets a complete result or none.
 * Layer names must be read before the collision matrix, which refers to layers by name. The matrix
 * only takes collisions away from the default in which all layers collide.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/ContentRanges.h"
#include "engine/JsonFile.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine {
namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw ContentError(source + ": physics." + field + ": " + what);
}

float Finite(const json& v, const std::string& source, const std::string& field) {
    if (!v.is_number())
        Fail(source, field, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d))
        Fail(source, field, "expected a finite number");
    // The range is looked up by field name, so both parts of gravity share one. The test runs on
    // the double, before narrowing to float.
    const FieldRange& range = FindContentRange("physics", field);
    if (d < range.min || d > range.max)
        Fail(source, field,
             "value " + json(d).dump() + " is outside " + json(range.min).dump() + ".." +
                 json(range.max).dump());
    return static_cast<float>(d);
}

int LayerIndex(const PhysicsSettings& s, const json& v, const std::string& source, const std::string& field) {
    if (!v.is_string())
        Fail(source, field, "expected a layer name");
    const std::string name = v.get<std::string>();
    // Unnamed layers are stored as empty strings, so an empty name must not match one of them.
    // Fail does not return, hence no return after the loop.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && s.layerNames[static_cast<std::size_t>(i)] == name)
            return i;
    Fail(source, field, "no layer named '" + name + "' in physics.layers");
}

} // namespace

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw std::out_of_range("PhysicsSettings::SetLayersCollide: layers must be in 0..31");
    // Each pair is stored twice, and both copies change together to keep the masks symmetric. For
    // layers 1 and 3, bit 3 of mask 1 and bit 1 of mask 3 are set or cleared.
    auto bit = [](int l) { return 1u << l; };
    if (collide) {
        collisionMasks[static_cast<std::size_t>(a)] |= bit(b);
        collisionMasks[static_cast<std::size_t>(b)] |= bit(a);
    } else {
        collisionMasks[static_cast<std::size_t>(a)] &= ~bit(b);
        collisionMasks[static_cast<std::size_t>(b)] &= ~bit(a);
    }
}

PhysicsSettings PhysicsSettings::FromJson(const json& physics, const std::string& source) {
    PhysicsSettings s;
    if (!physics.is_object())
        throw ContentError(source + ": physics: expected an object");
    if (auto it = physics.find("gravity"); it != physics.end()) {
        if (!it->is_array() || it->size() != 2)
            Fail(source, "gravity", "expected [x, y]");
        s.gravity = {Finite((*it)[0], source, "gravity"), Finite((*it)[1], source, "gravity")};
    }
    if (auto it = physics.find("queriesHitTriggers"); it != physics.end()) {
        if (!it->is_boolean())
            Fail(source, "queriesHitTriggers", "expected true or false");
        s.queriesHitTriggers = it->get<bool>();
    }
    for (const char* key : {"velocityIterations", "positionIterations"}) {
        auto it = physics.find(key);
        if (it == physics.end())
            continue;
        // The type test comes first because get would throw the JSON library's own error on a
        // string. Reading as long long lets a value too big for int fail the range test instead of
        // being narrowed.
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 100)
            Fail(source, key, "expected a whole number in 1..100");
        (std::string(key) == "velocityIterations" ? s.velocityIterations : s.positionIterations) =
            it->get<int>();
    }
    if (auto it = physics.find("layers"); it != physics.end()) {
        if (!it->is_array() || it->size() > 32)
            Fail(source, "layers", "expected an array of at most 32 names");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& n = (*it)[i];
            if (!n.is_string())
                Fail(source, "layers", "entry " + std::to_string(i) + " is not a string");
            std::string name = n.get<std::string>();
            // Compares with the earlier entries only, which is enough to find any repeat. Empty
            // names may repeat, since they mark unnamed layers.
            for (std::size_t j = 0; j < i && !name.empty(); ++j)
                if (s.layerNames[j] == name)
                    Fail(source, "layers", "layer name '" + name + "' is used twice");
            s.layerNames[i] = std::move(name);
        }
    }
    if (auto it = physics.find("collisionMatrix"); it != physics.end()) {
        if (!it->is_object())
            Fail(source, "collisionMatrix", "expected an object of layer name -> [layer names]");
        for (auto row = it->begin(); row != it->end(); ++row) {
            const std::string field = "collisionMatrix." + row.key();
            int a = LayerIndex(s, json(row.key()), source, field);
            if (!row->is_array())
                Fail(source, field, "expected an array of layer names");
            // Collects the row as a bit set: a list naming layers 2 and 5 gives 4 + 32 = 36. An
            // empty list leaves 0, so that layer collides with nothing, and a layer that should
            // collide with itself must name itself.
            std::uint32_t allowed = 0;
            for (const json& other : *row)
                allowed |= 1u << LayerIndex(s, other, source, field);
            // A listed layer excludes everything it does not name, on both sides.
            for (int b = 0; b < 32; ++b)
                if (((allowed >> b) & 1u) == 0)
                    s.SetLayersCollide(a, b, false);
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::FromSettings() {
    // A missing object is not an error and gives the defaults. The settings are parsed again on
    // each call.
    if (!Settings::Has("physics"))
        return PhysicsSettings{};
    return FromJson(Settings::Get("physics"), "settings.json");
}

} // namespace Engine
