#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Scene;
class Transform;

/// An object template from a content file (content/prefabs/NAME.json):
///
///     { "version": 1,
///       "root": { "name": "Knife", "layer": 9, "position": [0, 0], "rotation": 0, "scale": [1, 1],
///                 "tag": "Hazard", "active": true,
///                 "components": [ { "type": "SpriteRenderer", "id": "art", "sprite": "knife.svg" } ],
///                 "children": [ { "name": "Tip", "position": [0.4, 0] } ] } }
///
/// An object may instead stand for another prefab: { "prefab": "Knife", "position": [3, 1] }
/// (name, id, tag, layer, active, position, rotation and scale override the template's).
/// Its "fields" set component fields of that one placement, keyed by the component's
/// type, or by a child path and the type: { "prefab": "Saw", "fields": { "Saw": { "speed": 45 },
/// "Blade/SawObject": { "sawSpeed": 90 } } }. Ids in those fields name objects of the file
/// that places the prefab.
/// The file is checked when loaded (structure, version, component types, ids);
/// component fields are read at each instantiation.
class Prefab {
public:
    /// Throws ContentError naming the file for what makes the whole file unusable.
    static std::shared_ptr<const Prefab> Load(const std::filesystem::path& file);
    static std::shared_ptr<const Prefab> Parse(std::string_view text, std::string source);
    /// content/prefabs/<name>.json, loaded once and kept. Throws ContentError.
    static std::shared_ptr<const Prefab> Named(const std::string& name);

    /// Creates the objects under `parent` (or as a root). A component whose fields are
    /// wrong is logged as an error naming file, object and field, and keeps its defaults
    /// for what was not read; the rest is built. Awake runs once every field and
    /// reference is set, unless the caller holds the scene's wake-ups (to inject first).
    GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

    const std::string& Source() const;
    ~Prefab();

    struct Impl;

private:
    friend class SceneFile;
    friend struct PrefabInternals;
    explicit Prefab(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

/// A scene file (content/scenes/NAME.json): { "version": 1, "installers": ["..."], "objects": [ ... ] }
/// with objects as in prefabs.
class SceneFile {
public:
    static std::shared_ptr<const SceneFile> Load(const std::filesystem::path& file);
    static std::shared_ptr<const SceneFile> Parse(std::string_view text, std::string source);

    /// Creates the scene's objects in file order (see Prefab::Instantiate for errors).
    void Populate(Scene& scene) const;
    const std::vector<std::string>& Installers() const { return _installers; }
    const std::string& Source() const;
    ~SceneFile();

private:
    SceneFile(std::shared_ptr<const Prefab> body, std::vector<std::string> installers);
    std::shared_ptr<const Prefab> _body;
    std::vector<std::string> _installers;
};

} // namespace Engine
