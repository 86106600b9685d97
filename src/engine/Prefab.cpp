#include "engine/Prefab.h"

#include "engine/ComponentRegistry.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

using nlohmann::json;

struct Prefab::Impl {
    std::string source;
    json document;
    const json* roots = nullptr; ///< an array of object descriptions
    json rootArray;              ///< holds the single root of a prefab file
};

namespace {

constexpr int FileVersion = 1;
constexpr int MaxPrefabNesting = 16;

const char* TypeName(const json& v) {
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
        const json* v = Find(field);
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
        const json* v = Array(field);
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
    void ComponentRefImpl(std::string_view field, Assign assign, FindOnObject find, IsType isType) override {
        const json* v = Find(field);
        if (!v || v->is_null())
            return;
        QueueComponentRef(RefId(*v, field), Describe(field), std::move(assign), std::move(find),
                          std::move(isType));
    }

    void ComponentRefsImpl(std::string_view field, Assign assign, FindOnObject find, IsType isType) override {
        const json* v = Array(field);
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

    const json* Find(std::string_view field) const {
        auto it = _obj.find(field);
        return it == _obj.end() ? nullptr : &*it;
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
};

int LayerFromJson(const json& v, JsonFieldReader& r) {
    if (v.is_string()) {
        if (Settings::Has("physics.layers")) {
            const json& layers = Settings::Get("physics.layers");
            for (std::size_t i = 0; i < layers.size() && i < 32; ++i)
                if (layers[i] == v)
                    return static_cast<int>(i);
        }
        r.Fail("layer", "no layer named '" + v.get<std::string>() + "' in settings physics.layers");
    }
    return r.Int("layer", 0, 0, 31);
}

void ValidateObject(const json& obj, const std::string& source, const std::string& path, int depth,
                    std::set<std::string>& ids);

void ValidateId(const json& holder, const std::string& where, std::set<std::string>& ids) {
    auto it = holder.find("id");
    if (it == holder.end())
        return;
    if (!it->is_string() || it->get<std::string>().empty())
        throw ContentError(where + ": 'id' must be a non-empty string");
    if (!ids.insert(it->get<std::string>()).second)
        throw ContentError(where + ": id '" + it->get<std::string>() + "' is used twice in this file");
}

void ValidateObject(const json& obj, const std::string& source, const std::string& path, int depth,
                    std::set<std::string>& ids) {
    std::string where = source + ": object '" + path + "'";
    if (!obj.is_object())
        throw ContentError(where + ": expected an object description");
    ValidateId(obj, where, ids);
    if (auto p = obj.find("prefab"); p != obj.end()) {
        if (!p->is_string() || p->get<std::string>().empty() ||
            p->get<std::string>().find_first_of("/\\.") != std::string::npos)
            throw ContentError(where + ": 'prefab' must be a prefab name (no path)");
        for (const char* forbidden : {"components", "children"})
            if (obj.contains(forbidden))
                throw ContentError(where + ": a prefab instance cannot list '" + std::string(forbidden) +
                                   "'");
        return;
    }
    if (auto c = obj.find("components"); c != obj.end()) {
        if (!c->is_array())
            throw ContentError(where + ": 'components' must be a list");
        for (std::size_t i = 0; i < c->size(); ++i) {
            const json& comp = (*c)[i];
            std::string cw = where + ", components[" + std::to_string(i) + "]";
            if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string())
                throw ContentError(cw + ": expected an object with a \"type\"");
            ValidateId(comp, cw, ids);
        }
    }
    if (auto ch = obj.find("children"); ch != obj.end()) {
        if (!ch->is_array())
            throw ContentError(where + ": 'children' must be a list");
        for (const json& child : *ch) {
            std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : "?";
            ValidateObject(child, source, path + "/" + name, depth + 1, ids);
        }
    }
}

std::string ObjectName(const json& obj, const std::string& fallback) {
    auto it = obj.find("name");
    return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

struct Builder {
    Scene& scene;
    InstanceContext ctx;
    const std::string& source;
    int nesting;

    // Object fields common to plain objects and prefab instances.
    void ApplyObjectFields(GameObject& go, const json& obj, JsonFieldReader& r) {
        if (auto t = obj.find("tag"); t != obj.end())
            go.SetTag(r.String("tag", go.Tag()));
        if (auto l = obj.find("layer"); l != obj.end())
            go.SetLayer(LayerFromJson(*l, r));
        Transform& t = go.transform();
        t.SetLocalPosition(r.Vec2("position", t.LocalPosition()));
        t.SetLocalRotation(r.Float("rotation", t.LocalRotation(), -36000, 36000));
        t.SetLocalScale(r.Vec2("scale", t.LocalScale()));
    }

    GameObject& Build(const json& obj, Transform* parent, const std::string& parentPath) {
        std::string name =
            ObjectName(obj, obj.contains("prefab") ? obj["prefab"].get<std::string>() : "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        Where where{source, path, {}};
        JsonFieldReader r(obj, where, ctx);
        GameObject* go = nullptr;
        if (auto p = obj.find("prefab"); p != obj.end()) {
            if (nesting >= MaxPrefabNesting)
                throw ContentError(where.Describe("prefab") + ": prefabs nested deeper than " +
                                   std::to_string(MaxPrefabNesting) + " (does a prefab contain itself?)");
            auto prefab = Prefab::Named(p->get<std::string>());
            go = &InstantiateNested(*prefab, parent);
            if (obj.contains("name"))
                go->SetName(name);
        } else {
            go = &scene.CreateGameObject(name, parent);
        }
        if (auto id = obj.find("id"); id != obj.end())
            ctx.objects[id->get<std::string>()] = go;
        try {
            ApplyObjectFields(*go, obj, r);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        // Inactive objects still get all their components; activation is applied last.
        bool active = true;
        try {
            active = r.Bool("active", go->ActiveSelf());
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        if (auto comps = obj.find("components"); comps != obj.end())
            for (const json& comp : *comps)
                AddComponent(*go, comp, path);
        if (auto children = obj.find("children"); children != obj.end())
            for (const json& child : *children)
                Build(child, &go->transform(), path);
        go->SetActive(active);
        return *go;
    }

    GameObject& InstantiateNested(const Prefab& prefab, Transform* parent);

    void AddComponent(GameObject& go, const json& comp, const std::string& path) {
        std::string type = comp["type"].get<std::string>();
        Where where{source, path, type};
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (!entry) {
            Log::Error(where.Describe("type") + ": unknown component type '" + type + "'");
            return;
        }
        Component& c = entry->add(go);
        if (auto id = comp.find("id"); id != comp.end())
            ctx.components[id->get<std::string>()] = &c;
        if (!entry->read)
            return;
        JsonFieldReader r(comp, where, ctx);
        try {
            entry->read(c, r);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }

    void ResolveRefs() {
        for (auto& resolve : ctx.pendingRefs) {
            try {
                resolve();
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
    }
};

thread_local int CurrentNesting = 0;

std::vector<GameObject*> InstantiateAll(const Prefab::Impl& impl, Scene& scene, Transform* parent) {
    // Awake must see the fields and references the file gives, so wake-ups wait for them.
    scene.HoldAwake();
    struct Release {
        Scene& scene;
        ~Release() { scene.ReleaseAwake(); }
    } release{scene};
    Builder b{scene, {}, impl.source, CurrentNesting};
    std::vector<GameObject*> made;
    for (const json& obj : *impl.roots)
        made.push_back(&b.Build(obj, parent, ""));
    b.ResolveRefs();
    return made;
}

GameObject& Builder::InstantiateNested(const Prefab& prefab, Transform* parent) {
    ++CurrentNesting;
    struct Restore {
        ~Restore() { --CurrentNesting; }
    } restore;
    return prefab.Instantiate(scene, parent);
}

std::unique_ptr<Prefab::Impl> ParseImpl(std::string_view text, std::string source, bool scene) {
    auto impl = std::make_unique<Prefab::Impl>();
    impl->source = std::move(source);
    impl->document = ParseJson(text, impl->source);
    const json& doc = impl->document;
    if (!doc.is_object())
        throw ContentError(impl->source + ": expected an object at the top");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        throw ContentError(impl->source + ": missing \"version\"");
    if (version->get<long long>() != FileVersion)
        throw ContentError(impl->source + ": version " + version->dump() + " is not supported (expected " +
                           std::to_string(FileVersion) + ")");
    std::set<std::string> ids;
    if (scene) {
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array())
            throw ContentError(impl->source + ": missing \"objects\" list");
        for (const json& obj : *objects)
            ValidateObject(obj, impl->source, ObjectName(obj, "?"), 0, ids);
        impl->roots = &*objects;
    } else {
        auto root = doc.find("root");
        if (root == doc.end())
            throw ContentError(impl->source + ": missing \"root\" object");
        ValidateObject(*root, impl->source, ObjectName(*root, "?"), 0, ids);
        impl->rootArray = json::array({*root});
        impl->roots = &impl->rootArray;
    }
    return impl;
}

} // namespace

Prefab::Prefab(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Prefab::~Prefab() = default;

const std::string& Prefab::Source() const {
    return _impl->source;
}

std::shared_ptr<const Prefab> Prefab::Parse(std::string_view text, std::string source) {
    return std::shared_ptr<const Prefab>(new Prefab(ParseImpl(text, std::move(source), false)));
}

std::shared_ptr<const Prefab> Prefab::Load(const std::filesystem::path& file) {
    return Parse(ReadTextFile(file), file.string());
}

std::shared_ptr<const Prefab> Prefab::Named(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<const Prefab>> cache;
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        throw ContentError("prefab name '" + name + "' is not a plain name");
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    auto prefab = Load(Paths::ContentDir() / "prefabs" / (name + ".json"));
    cache.emplace(name, prefab);
    return prefab;
}

GameObject& Prefab::Instantiate(Scene& scene, Transform* parent) const {
    return *InstantiateAll(*_impl, scene, parent).front();
}

SceneFile::SceneFile(std::shared_ptr<const Prefab> body, std::vector<std::string> installers)
    : _body(std::move(body)), _installers(std::move(installers)) {}
SceneFile::~SceneFile() = default;

const std::string& SceneFile::Source() const {
    return _body->Source();
}

std::shared_ptr<const SceneFile> SceneFile::Parse(std::string_view text, std::string source) {
    auto impl = ParseImpl(text, std::move(source), true);
    std::vector<std::string> installers;
    if (auto it = impl->document.find("installers"); it != impl->document.end()) {
        if (!it->is_array())
            throw ContentError(impl->source + ": \"installers\" must be a list of names");
        for (const json& n : *it) {
            if (!n.is_string())
                throw ContentError(impl->source + ": \"installers\" must be a list of names");
            installers.push_back(n.get<std::string>());
        }
    }
    std::shared_ptr<const Prefab> body(new Prefab(std::move(impl)));
    return std::shared_ptr<const SceneFile>(new SceneFile(std::move(body), std::move(installers)));
}

std::shared_ptr<const SceneFile> SceneFile::Load(const std::filesystem::path& file) {
    return Parse(ReadTextFile(file), file.string());
}

void SceneFile::Populate(Scene& scene) const {
    if (!_body->_impl->roots->empty())
        InstantiateAll(*_body->_impl, scene, nullptr);
}

} // namespace Engine
