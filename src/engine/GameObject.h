#pragma once

#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Scene;

/// A scene object: name, tag, layer, active flag, transform and an ordered list of
/// components. Created and destroyed only through its Scene (Scene::CreateGameObject,
/// Scene::Destroy); destruction happens at the end of the frame.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    /// 0..31; colliders carry it, cameras cull by it.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active (kept up to date as objects are
    /// (de)activated and re-parented, so asking costs nothing).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Deactivating hides the object and its children, stops their updates, routines
    /// and contacts (OnDisable runs); activating runs Awake where still due, then OnEnable.
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }

    /// Adds a component. In a running scene its Awake (and OnEnable) run at once when
    /// the object is active, unless the scene is holding wake-ups for injection.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending())
                out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth-first; inactive ones only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : _transform.Children())
            if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->gameObject().template GetComponent<T>())
                return c;
        return nullptr;
    }

    /// All components in the order they were added (including ones pending destruction).
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    /// Recomputes the cached hierarchy state from the parent's, and the children's with it.
    void RefreshActiveInHierarchy();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto& c : _components) // no list of its own: a scene-wide search stays one vector
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending())
                out.push_back(t);
        for (Transform* child : _transform.Children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _tornDown = false; ///< its OnDestroy hooks have run
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace Engine
