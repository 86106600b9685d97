#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Reads one component's (or one object's) fields from a content file. Every getter
/// returns `fallback` when the field is absent and throws ContentError — naming the
/// file, the object and the field — when it is present but of the wrong type or out of
/// range. Only finite numbers are accepted.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    virtual bool Has(std::string_view field) const = 0;
    virtual float Float(std::string_view field, float fallback,
                        float min = -std::numeric_limits<float>::max(),
                        float max = std::numeric_limits<float>::max()) = 0;
    virtual int Int(std::string_view field, int fallback, int min = std::numeric_limits<int>::min(),
                    int max = std::numeric_limits<int>::max()) = 0;
    virtual bool Bool(std::string_view field, bool fallback) = 0;
    virtual std::string String(std::string_view field, std::string fallback) = 0;
    virtual Vector2 Vec2(std::string_view field, Vector2 fallback) = 0;
    /// "#rrggbb", "#rrggbbaa" or [r, g, b, a] with channels 0..1.
    virtual Engine::Color Colour(std::string_view field, Engine::Color fallback) = 0;
    virtual std::vector<float> Floats(std::string_view field) = 0;
    virtual std::vector<Vector2> Vec2List(std::string_view field) = 0;
    virtual std::vector<std::string> Strings(std::string_view field) = 0;
    /// A name out of `names`; returns its index.
    virtual int Enum(std::string_view field, std::initializer_list<const char*> names, int fallback) = 0;
    /// Calls `read` with a reader for each element of an array of objects.
    virtual void ForEach(std::string_view field, const std::function<void(FieldReader&)>& read) = 0;

    /// References hold the id of another object of the same file; they are set once
    /// every object of the file exists (after all fields are read, before injection).
    virtual void ObjectRef(std::string_view field, GameObject*& out) = 0;
    virtual void ObjectRefs(std::string_view field, std::vector<GameObject*>& out) = 0;
    /// The id of a component, or of an object: then its first component of type T, on it or
    /// else below it (a placed prefab whose part does the work, as a lift's cabin).
    template <class T> void ComponentRef(std::string_view field, T*& out) {
        ComponentRefImpl(
            field, [&out](Component* c) { out = dynamic_cast<T*>(c); },
            [](GameObject& go) -> Component* { return FirstOfType<T>(go); },
            [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    }
    template <class T> void ComponentRefs(std::string_view field, std::vector<T*>& out) {
        if (!HasRef(field))
            return; // a list the file leaves out keeps what it holds (a prefab's, for an override)
        out.clear();
        ComponentRefsImpl(
            field, [&out](Component* c) { out.push_back(dynamic_cast<T*>(c)); },
            [](GameObject& go) -> Component* { return FirstOfType<T>(go); },
            [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    }

    /// Throws ContentError naming the file, the object and `field`.
    [[noreturn]] virtual void Fail(std::string_view field, const std::string& message) const = 0;

protected:
    template <class T> static Component* FirstOfType(GameObject& go) {
        if (T* own = go.template GetComponent<T>())
            return own;
        return go.template GetComponentInChildren<T>(true);
    }
    /// The field is given where references are read from (see the placement fields of Prefab).
    virtual bool HasRef(std::string_view field) const { return Has(field); }
    using Assign = std::function<void(Component*)>;
    using FindOnObject = std::function<Component*(GameObject&)>;
    using IsType = std::function<bool(Component*)>;
    virtual void ComponentRefImpl(std::string_view field, Assign assign, FindOnObject find,
                                  IsType isType) = 0;
    virtual void ComponentRefsImpl(std::string_view field, Assign assign, FindOnObject find,
                                   IsType isType) = 0;
};

/// Maps the type names used in content files to component factories and field readers.
///
///     ROACH_REGISTER_COMPONENT(SpeedChangingSurface, [](SpeedChangingSurface& c, Engine::FieldReader& r) {
///         c.maxSpeed = r.Float("maxSpeed", c.maxSpeed, 0);
///     });
///
/// Put the macro in the component's .cpp file at namespace scope. A component registered
/// this way must be default-constructible; its defaults are what a file that leaves a
/// field out gets.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<Component&(GameObject&)> add;
        std::function<void(Component&, FieldReader&)> read;
        std::function<bool(const Component&)> is; ///< the component is of this type
    };

    template <class T>
    static bool Register(std::string name, std::function<void(T&, FieldReader&)> read = {}) {
        Entry e;
        e.name = std::move(name);
        e.add = [](GameObject& go) -> Component& { return go.template AddComponent<T>(); };
        e.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if (read)
            e.read = [read](Component& c, FieldReader& r) { read(static_cast<T&>(c), r); };
        Add(std::move(e));
        return true;
    }
    static const Entry* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void Add(Entry entry);
};

} // namespace Engine

#define ROACH_REGISTRY_CONCAT2(a, b) a##b
#define ROACH_REGISTRY_CONCAT(a, b) ROACH_REGISTRY_CONCAT2(a, b)
/// Registers a component type under its own name (see ComponentRegistry).
#define ROACH_REGISTER_COMPONENT(Type, ...)                                                                  \
    static const bool ROACH_REGISTRY_CONCAT(roachRegistered_, __LINE__) =                                    \
        ::Engine::ComponentRegistry::Register<Type>(#Type __VA_OPT__(, ) __VA_ARGS__)
