#pragma once

// Reading component and object fields out of a content file's JSON: the FieldReader
// behind prefabs and scene files. Only Prefab.cpp includes this.

#include "engine/ComponentRegistry.h"
#include "engine/JsonFile.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Engine::Internal {

using nlohmann::json;

inline const char* TypeName(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "true/false";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

/// Where in the file we are, for error messages.
struct Where {
    const std::string& source;
    std::string objectPath;
    std::string component; ///< type name, empty for object fields
    std::string Describe(std::string_view field) const {
        std::string s = source + ": object '" + objectPath + "'";
        if (!component.empty())
            s += ", component " + component;
        if (!field.empty())
            s += ", field '" + std::string(field) + "'";
        return s;
    }
};

/// Ids and pending references of one instantiation of one file.
struct InstanceContext {
    std::map<std::string, GameObject*, std::less<>> objects;
    std::map<std::string, Component*, std::less<>> components;
    std::vector<std::function<void()>> pendingRefs;
};

class JsonFieldReader final : public FieldReader {
public:
    JsonFieldReader(const json& obj, Where where, InstanceContext& ctx)
        : _obj(obj), _where(std::move(where)), _ctx(ctx) {}

    bool Has(std::string_view field) const override { return Find(field) != nullptr; }

    /// Fields absent from the object are read from `base` instead, except references: a
    /// placement's overrides (read in the placing file's context) over the prefab's own
    /// component, whose references were resolved when the prefab was built.
    void SetBase(const json* base) { _base = base; }

    float Float(std::string_view field, float fallback, float min, float max) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        if (!v->is_number())
            Fail(field, std::string("expected a number, got ") + TypeName(*v));
        double d = v->get<double>();
        if (!std::isfinite(d))
            Fail(field, "expected a finite number");
        if (d < min || d > max)
            Fail(field, "value " + std::to_string(d) + " is outside " + std::to_string(min) + ".." +
                            std::to_string(max));
        return static_cast<float>(d);
    }

    int Int(std::string_view field, int fallback, int min, int max) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        if (!v->is_number_integer())
            Fail(field, std::string("expected a whole number, got ") + TypeName(*v));
        long long n = v->get<long long>();
        if (n < min || n > max)
            Fail(field, "value " + std::to_string(n) + " is outside " + std::to_string(min) + ".." +
                            std::to_string(max));
        return static_cast<int>(n);
    }

    bool Bool(std::string_view field, bool fallback) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            Fail(field, std::string("expected true or false, got ") + TypeName(*v));
        return v->get<bool>();
    }

    std::string String(std::string_view field, std::string fallback) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        if (!v->is_string())
            Fail(field, std::string("expected a string, got ") + TypeName(*v));
        return v->get<std::string>();
    }

    Vector2 Vec2(std::string_view field, Vector2 fallback) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        return ToVec2(*v, field);
    }

    Engine::Color Colour(std::string_view field, Engine::Color fallback) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        if (v->is_string()) {
            auto colour = Engine::Color::FromHex(v->get<std::string>());
            if (!colour)
                Fail(field, "expected \"#rrggbb\" or \"#rrggbbaa\", got \"" + v->get<std::string>() + "\"");
            return *colour;
        }
        if (!v->is_array() || (v->size() != 3 && v->size() != 4))
            Fail(field, "expected a colour");
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v->size(); ++i)
            c[i] = Number((*v)[i], field, 0, 1);
        return {c[0], c[1], c[2], c[3]};
    }

    std::vector<float> Floats(std::string_view field) override {
        std::vector<float> out;
        if (const json* v = Array(field))
            for (const json& e : *v)
                out.push_back(Number(e, field));
        return out;
    }

    std::vector<Vector2> Vec2List(std::string_view field) override {
        std::vector<Vector2> out;
        if (const json* v = Array(field))
            for (const json& e : *v)
                out.push_back(ToVec2(e, field));
        return out;
    }

    std::vector<std::string> Strings(std::string_view field) override {
        std::vector<std::string> out;
        if (const json* v = Array(field))
            for (const json& e : *v) {
                if (!e.is_string())
                    Fail(field, "expected a list of strings");
                out.push_back(e.get<std::string>());
            }
        return out;
    }

    int Enum(std::string_view field, std::initializer_list<const char*> names, int fallback) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        std::string all;
        if (v->is_string()) {
            int i = 0;
            for (const char* n : names) {
                if (v->get<std::string>() == n)
                    return i;
                ++i;
            }
        }
        for (const char* n : names)
            all += std::string(all.empty() ? "" : ", ") + n;
        Fail(field, "expected one of " + all);
    }

    void ForEach(std::string_view field, const std::function<void(FieldReader&)>& read) override {
        const json* v = Array(field);
        if (!v)
            return;
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_object())
                Fail(field, "expected a list of objects");
            Where w = _where;
            w.component +=
                (w.component.empty() ? "" : " ") + std::string(field) + "[" + std::to_string(i) + "]";
            JsonFieldReader child((*v)[i], w, _ctx);
            read(child);
        }
    }

    void ObjectRef(std::string_view field, GameObject*& out) override {
        const json* v = FindOwn(field);
        if (!v || v->is_null())
            return;
        std::string id = RefId(*v, field);
        GameObject** target = &out;
        _ctx.pendingRefs.push_back([this_where = Describe(field), id, target, &ctx = _ctx] {
            auto it = ctx.objects.find(id);
            if (it == ctx.objects.end())
                throw ContentError(this_where + ": no object with id '" + id + "'");
            *target = it->second;
        });
    }

    void ObjectRefs(std::string_view field, std::vector<GameObject*>& out) override {
        const json* v = FindOwn(field) ? Array(field) : nullptr;
        if (!v)
            return;
        out.assign(v->size(), nullptr);
        for (std::size_t i = 0; i < v->size(); ++i) {
            std::string id = RefId((*v)[i], field);
            _ctx.pendingRefs.push_back([where = Describe(field), id, &out, i, &ctx = _ctx] {
                auto it = ctx.objects.find(id);
                if (it == ctx.objects.end())
                    throw ContentError(where + ": no object with id '" + id + "'");
                out[i] = it->second;
            });
        }
    }

    [[noreturn]] void Fail(std::string_view field, const std::string& message) const override {
        throw ContentError(Describe(field) + ": " + message);
    }

protected:
    bool HasRef(std::string_view field) const override { return FindOwn(field) != nullptr; }

    void ComponentRefImpl(std::string_view field, Assign assign, FindOnObject find, IsType isType) override {
        const json* v = FindOwn(field);
        if (!v || v->is_null())
            return;
        QueueComponentRef(RefId(*v, field), Describe(field), std::move(assign), std::move(find),
                          std::move(isType));
    }

    void ComponentRefsImpl(std::string_view field, Assign assign, FindOnObject find, IsType isType) override {
        const json* v = FindOwn(field) ? Array(field) : nullptr;
        if (!v)
            return;
        for (const json& e : *v)
            QueueComponentRef(RefId(e, field), Describe(field), assign, find, isType);
    }

private:
    void QueueComponentRef(std::string id, std::string where, Assign assign, FindOnObject find,
                           IsType isType) {
        _ctx.pendingRefs.push_back([=, &ctx = _ctx] {
            Component* found = nullptr;
            if (auto c = ctx.components.find(id); c != ctx.components.end()) {
                if (!isType(c->second))
                    throw ContentError(where + ": component '" + id + "' has the wrong type");
                found = c->second;
            } else if (auto o = ctx.objects.find(id); o != ctx.objects.end()) {
                found = find(*o->second);
                if (!found)
                    throw ContentError(where + ": object '" + id + "' has no component of the needed type");
            } else {
                throw ContentError(where + ": no object or component with id '" + id + "'");
            }
            assign(found);
        });
    }

    std::string Describe(std::string_view field) const { return _where.Describe(field); }

    const json* FindOwn(std::string_view field) const {
        auto it = _obj.find(field);
        return it == _obj.end() ? nullptr : &*it;
    }
    const json* Find(std::string_view field) const {
        if (const json* own = FindOwn(field))
            return own;
        if (!_base)
            return nullptr;
        auto it = _base->find(field);
        return it == _base->end() ? nullptr : &*it;
    }
    const json* Array(std::string_view field) const {
        const json* v = Find(field);
        if (v && !v->is_array())
            Fail(field, std::string("expected a list, got ") + TypeName(*v));
        return v;
    }
    std::string RefId(const json& v, std::string_view field) const {
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(field, "expected the id of an object or component");
        return v.get<std::string>();
    }
    float Number(const json& v, std::string_view field, float min = -std::numeric_limits<float>::max(),
                 float max = std::numeric_limits<float>::max()) const {
        if (!v.is_number())
            Fail(field, std::string("expected a number, got ") + TypeName(v));
        double d = v.get<double>();
        if (!std::isfinite(d) || d < min || d > max)
            Fail(field, "number out of range");
        return static_cast<float>(d);
    }
    Vector2 ToVec2(const json& v, std::string_view field) const {
        if (!v.is_array() || v.size() != 2)
            Fail(field, "expected [x, y]");
        return {Number(v[0], field), Number(v[1], field)};
    }

    const json& _obj;
    Where _where;
    InstanceContext& _ctx;
    const json* _base = nullptr;
};

} // namespace Engine::Internal
