/*
 * Turns the fields of one JSON object into checked C++ values and reports a bad one by throwing
 * ContentError, with the file, object, component and field in its text. A value method looks the
 * name up, gives the caller's fallback or an empty list when it is absent, and otherwise checks
 * type and range before converting. References take another path: the form of an id is checked at
 * once, but its lookup is queued in the shared InstanceContext. That queue has to run after both
 * id maps are filled, while the context and the fields to be set are still in place.
 */
#pragma once

// Reading component and object fields out of a content file's JSON: the FieldReader
// behind prefabs and scene files. Only Prefab.cpp includes this.

#include "engine/ComponentRegistry.h"
#include "engine/ContentRanges.h"
#include "engine/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Engine::Internal {

using nlohmann::json;

// The parser keeps signed, unsigned and floating numbers as separate kinds; they all share the
// default case.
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

/// A number as a message shows it: "3.4e+38", "-2147483648", "0.5".
inline std::string NumberText(double d) {
    char buf[32];
    // Whole values below 1e15 print without exponent or decimal point. Others get nine significant
    // digits, enough to tell any two floats apart: 0.1f widened to double prints as 0.100000001.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", d);
    else
        std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

/// Where in the file we are, for error messages.
struct Where {
    // Held by reference, so the string must outlive this Where and its copies inside readers.
    const std::string& source;
    std::string objectPath;
    std::string component; ///< type name, empty for object fields
    std::string Describe(std::string_view field) const {
        // Gives, for example, "a.json: object 'Root/Door', component Door, field 'speed'"; the
        // component and field parts drop out when empty.
        std::string s = source + ": object '" + objectPath + "'";
        if (!component.empty())
            s += ", component " + component;
        if (!field.empty())
            s += ", field '" + std::string(field) + "'";
        return s;
    }
    /// The component's type name ("" for object fields), also inside a list of items.
    std::string_view Type() const {
        std::string_view c = component;
        // Inside a list the component text has grown to something like "Spawner waves[2]"; cutting
        // at the first space gives back "Spawner", the name the range table is asked for. Without
        // a space, find returns npos and the whole text stays.
        return c.substr(0, c.find(' '));
    }
};

/// Ids and pending references of one instantiation of one file.
struct InstanceContext {
    // Both maps must be complete before the pending references run; that is what lets a field name
    // an object that appears later in the file.
    std::map<std::string, GameObject*, std::less<>> objects;
    std::map<std::string, Component*, std::less<>> components;
    // The queued functions refer back to this context, so it must not be moved or destroyed before
    // they have run. They throw ContentError when an id is not found.
    std::vector<std::function<void()>> pendingRefs;
};

// Reads one JSON object, with an optional base object behind it. It owns neither, so both of them
// and the context must outlive the reader. Queued lookups do not refer to the reader itself, so
// short-lived readers like those of ForEach can queue references too.
class JsonFieldReader final : public FieldReader {
public:
    JsonFieldReader(const json& obj, Where where, InstanceContext& ctx)
        : _obj(obj), _where(std::move(where)), _ctx(ctx) {}

    // Also true for a field that only the base has, and for one whose value is null. HasRef, in
    // contrast, looks at the reader's own object alone.
    bool Has(std::string_view field) const override { return Find(field) != nullptr; }

    /// Fields absent from the object are read from `base` instead, except references: a
    /// placement's overrides (read in the placing file's context) over the prefab's own
    /// component, whose references were resolved when the prefab was built.
    void SetBase(const json* base) { _base = base; }

    // The fallback is returned without a range check; only a value from the file goes through
    // Number.
    float Float(std::string_view field, float fallback, float min, float max) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        return Number(*v, field, min, max);
    }

    int Int(std::string_view field, int fallback, int min, int max) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        // The parser types a number by how it is written, so 5.0 counts as floating and is refused
        // although it is whole.
        if (!v->is_number_integer())
            Fail(field, std::string("expected a whole number, got ") +
                            (v->is_number() ? NumberText(v->get<double>()) : TypeName(*v)));
        // Ints take only their own row: the default row is for measured quantities.
        const FieldRange& row = FindContentRange(_where.Type(), field);
        // Starts from the caller's bounds and lets the table only narrow them. Rounding inwards
        // keeps whole limits inside the row: 0.5..9.7 becomes 1..9. As the result never leaves
        // min..max, the cast to int at the end loses nothing.
        long long lo = min, hi = max;
        if (row.component != "*") {
            lo = std::max(lo, static_cast<long long>(std::ceil(row.min)));
            hi = std::min(hi, static_cast<long long>(std::floor(row.max)));
        }
        // Values above 2^63 are unsigned in the parser; reading them as signed wraps.
        bool above =
            v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi);
        // With an upper bound of 100, a file value of 18446744073709551615 would read as -1 and
        // could pass a negative lower bound. The flag catches it first, and n just takes hi
        // because the test below fails anyway.
        long long n = above ? hi : v->get<long long>();
        if (above || n < lo || n > hi)
            Fail(field,
                 "value " + v->dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return static_cast<int>(n);
    }

    bool Bool(std::string_view field, bool fallback) override {
        const json* v = Find(field);
        if (!v)
            return fallback;
        // No conversion is tried: 0, 1 and "true" in quotes are refused.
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
        // Alpha starts at 1, so a list of three is opaque: [1, 0, 0] becomes 1, 0, 0, 1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v->size(); ++i)
            c[i] = Number((*v)[i], field, 0, 1, /*useTable=*/false);
        return {c[0], c[1], c[2], c[3]};
    }

    // An absent field gives an empty list, as there is no fallback. A list in the reader's own
    // object replaces the base's list whole; the two are not merged. Each element is held to the
    // field's range row.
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

    // Returns the position of the matching name: with the names "left", "right" the text "right"
    // gives 1. Reordering the names therefore changes the results. The match is exact, including
    // case.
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
        // Reached by an unknown name and by a value that is not a string; both are told the full
        // list of choices.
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
            // The space before the field name matters, because Type() cuts there. Nested lists
            // keep adding to the text, as in "Spawner waves[2] enemies[0]".
            w.component +=
                (w.component.empty() ? "" : " ") + std::string(field) + "[" + std::to_string(i) + "]";
            // The child gets no base, so a field missing from an item takes the caller's fallback
            // even when the list itself came from the base. It shares the context, so references
            // inside items join the same queue. It lives for one pass of the loop, so `read` must
            // not keep it.
            JsonFieldReader child((*v)[i], w, _ctx);
            read(child);
        }
    }

    // Leaves `out` untouched when the field is absent. Otherwise `out` is written only when the
    // queue runs, so the variable must stay at its address until then.
    void ObjectRef(std::string_view field, GameObject*& out) override {
        const json* v = FindOwn(field);
        if (!v)
            return;
        std::string id = RefId(*v, field);
        GameObject** target = &out;
        // The location text is built now because the reader may be gone by the time a lookup
        // fails. The ctx capture binds to the context itself, not to the reader's member.
        _ctx.pendingRefs.push_back([this_where = Describe(field), id, target, &ctx = _ctx] {
            auto it = ctx.objects.find(id);
            if (it == ctx.objects.end())
                throw ContentError(this_where + ": no object with id '" + id + "'");
            *target = it->second;
        });
    }

    void ObjectRefs(std::string_view field, std::vector<GameObject*>& out) override {
        // FindOwn decides first, since Array alone would also accept the base's list. Once the own
        // list exists, Array finds that same one.
        const json* v = FindOwn(field) ? Array(field) : nullptr;
        if (!v)
            return;
        // Sized with nulls now so that each lookup can fill its own slot and keep the file's
        // order. The lookups hold the vector and an index, so the vector must neither go away nor
        // shrink before they run. An empty list in the file clears it.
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

    // The checks above and below rely on this never returning: they go on to use the value without
    // an else branch.
    [[noreturn]] void Fail(std::string_view field, const std::string& message) const override {
        throw ContentError(Describe(field) + ": " + message);
    }

protected:
    bool HasRef(std::string_view field) const override { return FindOwn(field) != nullptr; }

    void ComponentRefImpl(std::string_view field, Assign assign, FindOnObject find, IsType isType) override {
        const json* v = FindOwn(field);
        if (!v)
            return;
        QueueComponentRef(RefId(*v, field), Describe(field), std::move(assign), std::move(find),
                          std::move(isType));
    }

    void ComponentRefsImpl(std::string_view field, Assign assign, FindOnObject find, IsType isType) override {
        const json* v = FindOwn(field) ? Array(field) : nullptr;
        if (!v)
            return;
        // Each element queues its own copies of the three functions, in file order. An empty list
        // queues nothing, so `assign` is not called at all.
        for (const json& e : *v)
            QueueComponentRef(RefId(e, field), Describe(field), assign, find, isType);
    }

private:
    void QueueComponentRef(std::string id, std::string where, Assign assign, FindOnObject find,
                           IsType isType) {
        // Component ids win over object ids: if both maps hold the id, the component is taken, and
        // a wrong type throws without trying the object. An object id stands for the component
        // that `find` picks on it. `assign` is reached only after a successful lookup.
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
    // The reader's own value wins even when it is null, so a null in an override does not uncover
    // the base's value but fails the type check of the method that reads it.
    const json* Find(std::string_view field) const {
        if (const json* own = FindOwn(field))
            return own;
        if (!_base)
            return nullptr;
        auto it = _base->find(field);
        return it == _base->end() ? nullptr : &*it;
    }
    // A null result means the field is absent; a value of another type throws, so callers can
    // iterate over what they get.
    const json* Array(std::string_view field) const {
        const json* v = Find(field);
        if (v && !v->is_array())
            Fail(field, std::string("expected a list, got ") + TypeName(*v));
        return v;
    }
    std::string RefId(const json& v, std::string_view field) const {
        // null is refused too: a reference left out is the way to say "none".
        if (!v.is_string())
            Fail(field, std::string("expected the id of an object or component, got ") + TypeName(v) +
                            (v.is_null() ? " (leave the field out for none)" : ""));
        if (v.get<std::string>().empty())
            Fail(field, "expected the id of an object or component, got an empty string");
        return v.get<std::string>();
    }
    // A number inside the caller's range and the range table's row for this field.
    float Number(const json& v, std::string_view field, float min = -std::numeric_limits<float>::max(),
                 float max = std::numeric_limits<float>::max(), bool useTable = true) const {
        if (!v.is_number())
            Fail(field, std::string("expected a number, got ") + TypeName(v));
        double d = v.get<double>();
        // NaN has to stop here: it compares false with both bounds and would pass the range test
        // below.
        if (!std::isfinite(d))
            Fail(field, "expected a finite number");
        // The narrower limit wins on each side: a caller's 0..10 and a row of 1..50 give 1..10.
        // The caller's bounds are floats, so a value that passes cannot overflow the final cast.
        double lo = min, hi = max;
        if (useTable) {
            const FieldRange& row = FindContentRange(_where.Type(), field);
            lo = std::max(lo, row.min);
            hi = std::min(hi, row.max);
        }
        if (d < lo || d > hi)
            Fail(field, "value " + NumberText(d) + " is outside " + NumberText(lo) + ".." + NumberText(hi));
        return static_cast<float>(d);
    }
    // Both coordinates are checked against the field's single row, so x and y share one range.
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
