/*
 * Turns JSON descriptions into live game objects in two stages. Parsing checks the structure of
 * the whole file and throws ContentError, so that building can read names, types and lists without
 * checking them again. Building walks the tree depth first, logs bad fields and unknown component
 * types and carries on, and resolves references between objects once the whole file's tree exists.
 * A placed prefab is fetched by name from a process-wide cache and built by a nested run of the
 * same code, after which the placement's own fields are laid over it.
 */
#include "engine/Prefab.h"

#include "engine/ComponentRegistry.h"
#include "engine/internal/JsonFieldReader.h"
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

// The parsed file, shared by prefabs and scenes. `roots` points into `document` for a scene and at
// `rootArray` for a prefab, so an Impl must stay at one address once parsed; it is held by
// unique_ptr and passed on by moving that pointer.
struct Prefab::Impl {
    std::string source;
    json document;
    const json* roots = nullptr; ///< an array of object descriptions
    json rootArray;              ///< holds the single root of a prefab file
};

// Lets the builder reach a placed prefab's JSON, which OverrideFields needs next to the objects
// made from it.
struct PrefabInternals {
    static const Prefab::Impl& Of(const Prefab& p) { return *p._impl; }
};

namespace {

using Internal::InstanceContext;
using Internal::JsonFieldReader;
using Internal::Where;

constexpr int FileVersion = 1;
// The outermost prefab or scene builds at nesting 0, so 16 levels may be placed below it; a
// placement found at nesting 16 throws. This is what ends a prefab that contains itself.
constexpr int MaxPrefabNesting = 16;

// A layer is given by name or by number. A name becomes its index in settings physics.layers, so
// with ["Default", "Player"] the name "Player" gives 1; names past the 32nd are not looked at,
// which matches the 0 to 31 range for numbers.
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

// Ids are optional. Objects and components share the one set passed down through the file, so a
// component cannot reuse an object's id either. A placed prefab's file is parsed with a set of its
// own, so its ids do not clash with those of the file that places it.
void ValidateId(const json& holder, const std::string& where, std::set<std::string>& ids) {
    auto it = holder.find("id");
    if (it == holder.end())
        return;
    if (!it->is_string() || it->get<std::string>().empty())
        throw ContentError(where + ": 'id' must be a non-empty string");
    if (!ids.insert(it->get<std::string>()).second)
        throw ContentError(where + ": id '" + it->get<std::string>() + "' is used twice in this file");
}

// Checks one description and, through recursion, its children. Build, OverrideFields and
// AddComponent index "type", "prefab" and "id" without tests of their own, so a check loosened
// here has to be made up for there. `path` grows by name, as in "Body/Arm", and serves the
// messages.
void ValidateObject(const json& obj, const std::string& source, const std::string& path, int depth,
                    std::set<std::string>& ids) {
    std::string where = source + ": object '" + path + "'";
    if (!obj.is_object())
        throw ContentError(where + ": expected an object description");
    ValidateId(obj, where, ids);
    if (auto p = obj.find("prefab"); p != obj.end()) {
        // The type test comes first because get<std::string>() throws the JSON library's own error
        // on other types, without the object's path.
        if (!p->is_string() || p->get<std::string>().empty() ||
            p->get<std::string>().find_first_of("/\\.") != std::string::npos)
            throw ContentError(where + ": 'prefab' must be a prefab name (no path)");
        for (const char* forbidden : {"components", "children"})
            if (obj.contains(forbidden))
                throw ContentError(where + ": a prefab instance cannot list '" + std::string(forbidden) +
                                   "'");
        if (auto f = obj.find("fields"); f != obj.end()) {
            if (!f->is_object())
                throw ContentError(where + ": 'fields' must map component types to their fields");
            for (const auto& [key, value] : f->items())
                if (!value.is_object())
                    throw ContentError(where + ", fields '" + key + "': expected an object of fields");
        }
        // Nothing is left to check: the lists handled below were just refused for an instance,
        // whose contents come from the prefab's own file.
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
            // The child is not validated yet, so its name is read with care; a child that is no
            // object goes down as "?" and is refused by the recursive call.
            std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : "?";
            ValidateObject(child, source, path + "/" + name, depth + 1, ids);
        }
    }
}

// Also works on a value that is not an object, since find then returns end(); ParseImpl relies on
// this when it names a root before validating it.
std::string ObjectName(const json& obj, const std::string& fallback) {
    auto it = obj.find("name");
    return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The state of one InstantiateAll run. Ids and pending references are gathered in `ctx`, so they
// are matched within a single file; a nested prefab gets a Builder and a context of its own.
// `source` is a reference into the Impl, which must outlive the Builder.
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
        // The current values are passed as defaults, so a placement that gives no position leaves
        // the prefab's own: a root at (3, 0) stays at (3, 0). A given position replaces it and is
        // not added to it.
        Transform& t = go.transform();
        t.SetLocalPosition(r.Vec2("position", t.LocalPosition()));
        t.SetLocalRotation(r.Float("rotation", t.LocalRotation(), -36000, 36000));
        t.SetLocalScale(r.Vec2("scale", t.LocalScale()));
    }

    // Makes one object and everything below it. The object is registered under its id first, then
    // gets its fields, its components and its children, and is activated at the end. Field errors
    // are logged and the object is kept; a prefab that cannot be loaded or is nested too deep
    // throws out of the whole run.
    GameObject& Build(const json& obj, Transform* parent, const std::string& parentPath) {
        std::string name =
            ObjectName(obj, obj.contains("prefab") ? obj["prefab"].get<std::string>() : "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        Where where{source, path, {}};
        JsonFieldReader r(obj, where, ctx);
        if (auto n = obj.find("name"); n != obj.end() && !n->is_string())
            Log::Error(where.Describe("name") + ": expected a string, got " + Internal::TypeName(*n) +
                       "; the object is called '" + name + "'");
        GameObject* go = nullptr;
        if (auto p = obj.find("prefab"); p != obj.end()) {
            if (nesting >= MaxPrefabNesting)
                throw ContentError(where.Describe("prefab") + ": prefabs nested deeper than " +
                                   std::to_string(MaxPrefabNesting) + " (does a prefab contain itself?)");
            auto prefab = Prefab::Named(p->get<std::string>());
            go = &InstantiateNested(*prefab, parent);
            // Without a "name" the instance keeps the name of the prefab's root, and the local
            // `name`, here the prefab's file name, only serves the messages.
            if (obj.contains("name"))
                go->SetName(name);
            // The nested run has finished by now, with its own references resolved, so these
            // values are written over a complete object. A prefab file has exactly one root, which
            // makes front() valid.
            if (auto f = obj.find("fields"); f != obj.end())
                for (const auto& [key, fields] : f->items())
                    OverrideFields(*go, PrefabInternals::Of(*prefab).roots->front(), key, fields, path);
        } else {
            go = &scene.CreateGameObject(name, parent);
        }
        // For a placed prefab the id stands for its root object. Ids used inside the prefab went
        // into the nested Builder's context and cannot be reached from this file.
        if (auto id = obj.find("id"); id != obj.end())
            ctx.objects[id->get<std::string>()] = go;
        // A throw skips the object fields that come after the bad one, for example the position
        // after a bad tag, but not the activity, components and children below.
        try {
            ApplyObjectFields(*go, obj, r);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        // Inactive objects still get all their components; activation is applied last.
        bool active = true;
        try {
            // The default is the present state, so a prefab whose root is inactive stays so unless
            // the placement says otherwise.
            active = r.Bool("active", go->ActiveSelf());
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        // These two lists exist for plain objects only, as validation refuses them on a prefab
        // instance.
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

    // Walks "A/B" down from `start`, one name at a time; nullptr when a name is missing.
    template <class Node, class ChildNamed>
    static Node* WalkPath(Node* start, const std::string& childPath, ChildNamed childNamed) {
        // For "A/B", `from` goes 0, 2, 4: "A" is looked up, then "B", and 4 is past the length of
        // 3, which ends the loop. A missing name makes `start` null and ends it early.
        std::size_t from = 0;
        while (start && from <= childPath.size()) {
            auto end = childPath.find('/', from);
            start = childNamed(*start, childPath.substr(from, end == std::string::npos ? end : end - from));
            from = end == std::string::npos ? childPath.size() + 1 : end + 1;
        }
        return start;
    }

    // "Child/Path/Type": the first component of Type on that object of a placed prefab. Fields
    // the placement leaves out are read from the prefab's own description of the component.
    void OverrideFields(GameObject& root, const json& prefabRoot, const std::string& key, const json& fields,
                        const std::string& path) {
        // Errors are caught inside this function, so one bad override does not stop the others.
        // The split is at the last slash: "Body/Arm/Sprite" means type "Sprite" on the object
        // "Body/Arm", and a key without a slash means the root itself.
        Where where{source, path, key};
        try {
            auto slash = key.rfind('/');
            std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
            std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
            GameObject* target = &root;
            // `target` and `base` go down the same path side by side, one through the live objects
            // and the other through the JSON they were made from.
            const json* base = &prefabRoot;
            if (!childPath.empty()) {
                target =
                    WalkPath(target, childPath, [](GameObject& go, const std::string& name) -> GameObject* {
                        for (Transform* child : go.transform().Children())
                            if (child->gameObject().Name() == name)
                                return &child->gameObject();
                        return nullptr;
                    });
                // This walk can end in null where the live one succeeds: an object that comes from
                // a prefab placed inside this prefab is not listed in this prefab's JSON. That is
                // no error, and `baseComponent` then stays null.
                base = WalkPath(base, childPath, [](const json& obj, const std::string& name) -> const json* {
                    if (auto ch = obj.find("children"); ch != obj.end())
                        for (const json& child : *ch)
                            if (ObjectName(child, "") == name)
                                return &child;
                    return nullptr;
                });
                // The test comes before any use of `target`, which the component search below
                // dereferences.
                if (!target)
                    throw ContentError(where.Describe("fields") + ": the prefab has no object '" + childPath +
                                       "'");
            }
            const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
            if (!entry)
                throw ContentError(where.Describe("fields") + ": unknown component type '" + type + "'");
            // The first entry of the type in the JSON is paired with the first matching component
            // on the live object. With two components of one type, the second cannot be addressed
            // by a key.
            const json* baseComponent = nullptr;
            if (base)
                if (auto comps = base->find("components"); comps != base->end())
                    for (const json& c : *comps)
                        if (c["type"] == type) {
                            baseComponent = &c;
                            break;
                        }
            Component* found = nullptr;
            for (const auto& c : target->Components())
                if (entry->is && entry->is(*c)) {
                    found = c.get();
                    break;
                }
            if (!found)
                throw ContentError(where.Describe("fields") + ": the prefab's object '" + target->Name() +
                                   "' has no " + type);
            if (entry->read) {
                // The reader works with the context of the placing file, not that of the prefab,
                // so ids known to it are those of the file the override is written in.
                JsonFieldReader r(fields, where, ctx);
                r.SetBase(baseComponent);
                entry->read(*found, r);
            }
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }

    // An unknown type is logged and left out, and the object keeps its other components.
    void AddComponent(GameObject& go, const json& comp, const std::string& path) {
        std::string type = comp["type"].get<std::string>();
        Where where{source, path, type};
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (!entry) {
            Log::Error(where.Describe("type") + ": unknown component type '" + type + "'");
            return;
        }
        Component& c = entry->add(go);
        // Registered before the fields are read, so references to the component still find it when
        // one of its fields is bad.
        if (auto id = comp.find("id"); id != comp.end())
            ctx.components[id->get<std::string>()] = &c;
        // A type registered without a read function has no fields to fill.
        if (!entry->read)
            return;
        JsonFieldReader r(comp, where, ctx);
        try {
            entry->read(c, r);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }

    // Has to run after all the roots are built, because a reference may name an object further
    // down the file, such as the first root pointing at the third. Each one is tried on its own,
    // so a failure is logged and the rest are still resolved.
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

// Carries the depth from one Builder to the next, since a nested prefab goes through
// Prefab::Instantiate, which has no parameter for it. Each thread counts its own nesting.
thread_local int CurrentNesting = 0;

// Builds each root under `parent` and returns them in file order. A prefab and a scene both come
// through here, the first with one root and the second with any number.
std::vector<GameObject*> InstantiateAll(const Prefab::Impl& impl, Scene& scene, Transform* parent) {
    // Awake must see the fields and references the file gives, so wake-ups wait for them.
    scene.HoldAwake();
    // Releases in a destructor so that a throw from Build cannot leave the scene holding wake-ups.
    // On the normal path it runs on return, after ResolveRefs.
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

// Runs the nested prefab as a complete instantiation one level deeper. Defined after
// CurrentNesting because it needs that counter, which the destructor sets back even when the
// nested run throws.
GameObject& Builder::InstantiateNested(const Prefab& prefab, Transform* parent) {
    ++CurrentNesting;
    struct Restore {
        ~Restore() { --CurrentNesting; }
    } restore;
    return prefab.Instantiate(scene, parent);
}

// Reads and checks a whole file; `scene` chooses between a list under "objects" and a single
// object under "root". The version is tested before the contents, so a file in another format is
// reported as such and not as a series of odd fields.
std::unique_ptr<Prefab::Impl> ParseImpl(std::string_view text, std::string source, bool scene) {
    auto impl = std::make_unique<Prefab::Impl>();
    impl->source = std::move(source);
    impl->document = ParseJson(text, impl->source);
    const json& doc = impl->document;
    if (!doc.is_object())
        throw ContentError(impl->source + ": expected an object at the top");
    auto version = doc.find("version");
    // Only an integer will do: 1.0 is parsed as a floating-point number and is reported as
    // missing.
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
        // Points into the document on the heap, so it stays valid when the unique_ptr is handed
        // on. The list may be empty, which Populate allows for.
        impl->roots = &*objects;
    } else {
        auto root = doc.find("root");
        if (root == doc.end())
            throw ContentError(impl->source + ": missing \"root\" object");
        // Must come before the move below, which leaves a null value where `root` points.
        ValidateObject(*root, impl->source, ObjectName(*root, "?"), 0, ids);
        // Moved, not copied: the document keeps nothing else anyone reads.
        impl->rootArray = json::array();
        impl->rootArray.push_back(std::move(impl->document["root"]));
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

// Loads a prefab on its first use and hands out the same parsed document from then on. Later
// changes to the file or to the content folder do not affect a name that is already cached.
std::shared_ptr<const Prefab> Prefab::Named(const std::string& name) {
    // Kept for the process and never torn down: freeing every parsed document one node at a
    // time was a good part of a short run's exit, and nothing is owed to anyone at exit.
    static auto& cache = *new std::unordered_map<std::string, std::shared_ptr<const Prefab>>;
    // Keeps the lookup to files directly in the prefabs folder; "beetle" becomes
    // prefabs/beetle.json, while "../beetle" is refused.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        throw ContentError("prefab name '" + name + "' is not a plain name");
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    // A failed load throws before anything is cached, so the next call tries the file again.
    auto prefab = Load(Paths::ContentDir() / "prefabs" / (name + ".json"));
    cache.emplace(name, prefab);
    return prefab;
}

// front() relies on the single root ParseImpl stores for a prefab file. A scene's body, which may
// have no roots, goes through Populate instead.
GameObject& Prefab::Instantiate(Scene& scene, Transform* parent) const {
    return *InstantiateAll(*_impl, scene, parent).front();
}

SceneFile::SceneFile(std::shared_ptr<const Prefab> body, std::vector<std::string> installers)
    : _body(std::move(body)), _installers(std::move(installers)) {}
SceneFile::~SceneFile() = default;

const std::string& SceneFile::Source() const {
    return _body->Source();
}

// Parses a scene and its optional list of installer names, kept in file order. The names are only
// stored here, and Populate does not act on them.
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
    // `impl` is given away here, so the installers and the messages that use its source have to be
    // dealt with above.
    std::shared_ptr<const Prefab> body(new Prefab(std::move(impl)));
    return std::shared_ptr<const SceneFile>(new SceneFile(std::move(body), std::move(installers)));
}

std::shared_ptr<const SceneFile> SceneFile::Load(const std::filesystem::path& file) {
    return Parse(ReadTextFile(file), file.string());
}

// The objects are made without a parent, and the returned pointers are dropped because the scene
// owns what it creates. An empty scene is valid and makes nothing.
void SceneFile::Populate(Scene& scene) const {
    if (!_body->_impl->roots->empty())
        InstantiateAll(*_body->_impl, scene, nullptr);
}

} // namespace Engine
