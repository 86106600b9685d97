#pragma once

#include "di/DiContainer.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Di {

/// A pool of scene objects, each carrying a TItem component, so that spawning allocates no
/// new object once the pool is big enough. Items are made through the container (so they
/// are injected once, when made, and may take the pool itself as a dependency), kept
/// inactive, activated by Spawn and deactivated by Despawn. When no inactive item is left,
/// Spawn makes one more.
///
///     class KnifeView : public Engine::Component {
///     public:
///         class Pool : public Di::MonoMemoryPool<KnifeView, Vector2, Vector2, float, float> {
///         protected:
///             void Reinitialize(Vector2 p, Vector2 d, float speed, float life, KnifeView& k) override {
///                 k.SetUp(p, d, speed, life);
///             }
///         };
///     };
///     // in an installer:
///     Di::BindMemoryPool<KnifeView::Pool>(container).WithInitialSize(3).FromPrefab(Engine::Prefab::Named("Knife"));
///     // in a component:  KnifeView& k = _pool->Spawn(position, direction, speed, lifetime);  ...
///     _pool->Despawn(k);
///
/// Items that are destroyed from outside (their scene unloads) simply leave the pool.
template <class TItem, class... Params> class MonoMemoryPool {
public:
    using ItemType = TItem;

    virtual ~MonoMemoryPool() = default;
    MonoMemoryPool() = default;
    MonoMemoryPool(const MonoMemoryPool&) = delete;
    MonoMemoryPool& operator=(const MonoMemoryPool&) = delete;

    /// Takes an inactive item (or makes one), activates it, then runs Reinitialize. Once the
    /// pool is big enough this allocates nothing.
    TItem& Spawn(Params... params) {
        std::size_t index = TakeFree();
        if (index == NoItem)
            index = Make();
        Entry& e = _items[index];
        e.active = true;
        OnSpawned(*e.item);
        Reinitialize(params..., *e.item);
        return *e.item;
    }

    /// Deactivates the item and keeps it for a later Spawn. Throws std::logic_error for an
    /// item that is not out of this pool (despawned twice, or another pool's).
    void Despawn(TItem& item) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Entry& e = _items[i];
            if (e.item != &item || !e.ref)
                continue;
            if (!e.active)
                break;
            e.active = false;
            OnDespawned(item);
            _free.push_back(i);
            return;
        }
        throw std::logic_error("MonoMemoryPool<" + TypeName<TItem>() +
                               ">: despawning an item that is not spawned from this pool (despawned twice?)");
    }

    /// Makes inactive items until the pool holds `count` in all.
    void Resize(std::size_t count) {
        while (NumTotal() < count)
            _free.push_back(Make());
    }

    std::size_t NumActive() const { return Count(true); }
    std::size_t NumInactive() const { return Count(false); }
    std::size_t NumTotal() const { return NumActive() + NumInactive(); }

    /// Set by the pool's binding (BindMemoryPool) before the pool is used.
    void Setup(DiContainer& container, ObjectMaker maker, Engine::Transform* parent) {
        _container = &container;
        _maker = std::move(maker);
        _parent = parent;
    }

protected:
    /// Applies the spawn parameters to the item (it is already active).
    virtual void Reinitialize(Params... /*params*/, TItem& /*item*/) {}
    /// A new item: it waits inactive.
    virtual void OnCreated(TItem& item) { item.gameObject().SetActive(false); }
    virtual void OnSpawned(TItem& item) { item.gameObject().SetActive(true); }
    virtual void OnDespawned(TItem& item) { item.gameObject().SetActive(false); }

private:
    static constexpr std::size_t NoItem = static_cast<std::size_t>(-1);
    struct Entry {
        Engine::Ref<TItem> ref; ///< empty once the item's object is gone
        TItem* item;
        bool active;
    };

    static bool Usable(const Entry& e) {
        const TItem* item = e.ref.Get();
        return item && !item->IsDestroyPending() && !item->gameObject().IsDestroyPending();
    }

    std::size_t Count(bool active) const {
        std::size_t n = 0;
        for (const Entry& e : _items)
            n += (e.active == active && Usable(e)) ? 1 : 0;
        return n;
    }

    std::size_t TakeFree() {
        while (!_free.empty()) {
            std::size_t index = _free.back();
            _free.pop_back();
            if (Usable(_items[index]))
                return index;
        }
        return NoItem;
    }

    /// A new inactive item; returns its index.
    std::size_t Make() {
        if (!_container || !_maker)
            throw std::logic_error(
                "MonoMemoryPool<" + TypeName<TItem>() +
                ">: the pool has no item source; bind it with Di::BindMemoryPool(...).FromPrefab");
        Engine::GameObject& object = _container->Instantiate(_maker, _parent);
        TItem* item = object.GetComponent<TItem>();
        if (!item)
            item = object.template GetComponentInChildren<TItem>(true);
        if (!item)
            throw std::logic_error("MonoMemoryPool: the pool's prefab makes '" + object.Name() +
                                   "', which has no " + TypeName<TItem>() + " component");
        OnCreated(*item);
        // Dead entries are reused so a pool whose items get destroyed does not grow forever.
        for (std::size_t i = 0; i < _items.size(); ++i)
            if (!Usable(_items[i]) && !IsFree(i)) {
                _items[i] = Entry{Engine::Ref<TItem>(item), item, false};
                return i;
            }
        _items.push_back(Entry{Engine::Ref<TItem>(item), item, false});
        return _items.size() - 1;
    }

    bool IsFree(std::size_t index) const {
        for (std::size_t f : _free)
            if (f == index)
                return true;
        return false;
    }

    DiContainer* _container = nullptr;
    ObjectMaker _maker;
    Engine::Transform* _parent = nullptr;
    std::vector<Entry> _items;      ///< every item made, spawned or not
    std::vector<std::size_t> _free; ///< indexes of inactive items, the next spawn's last
};

/// The binding of a pool type (a class derived from MonoMemoryPool): a single, made on
/// first request (or at BuildRoots with NonLazy), which then fills itself to its initial size.
template <class TPool> class PoolBinder {
public:
    explicit PoolBinder(Binder<TPool> binder) : _binder(std::move(binder)) {
        _binder.AsSingle();
        _binder.template OnMade<TPool>([settings = _settings](TPool& pool, DiContainer& c) {
            if (!settings->maker)
                throw std::logic_error("Di: the memory pool " + TypeName<TPool>() +
                                       " has no item source: add FromPrefab(...) to its binding");
            pool.Setup(c, settings->maker, settings->parent);
            pool.Resize(settings->initialSize);
        });
    }

    PoolBinder& WithInitialSize(std::size_t count) {
        _settings->initialSize = count;
        return *this;
    }
    PoolBinder& WithId(std::string id) {
        _binder.WithId(std::move(id));
        return *this;
    }
    /// Items are made from this prefab (kept alive by the binding).
    PoolBinder& FromPrefab(std::shared_ptr<const Engine::Prefab> prefab) {
        if (!prefab)
            throw std::invalid_argument("Di: FromPrefab of " + TypeName<TPool>() + " got no prefab");
        _settings->maker = [prefab](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
            return prefab->Instantiate(scene, parent);
        };
        return *this;
    }
    /// Items are made by a function (tests, code-built objects).
    PoolBinder& FromMaker(ObjectMaker maker) {
        _settings->maker = std::move(maker);
        return *this;
    }
    /// New items become children of `parent` (null: scene roots).
    PoolBinder& UnderTransform(Engine::Transform* parent) {
        _settings->parent = parent;
        return *this;
    }
    PoolBinder& NonLazy() {
        _binder.NonLazy();
        return *this;
    }

private:
    struct Settings {
        std::size_t initialSize = 0;
        ObjectMaker maker;
        Engine::Transform* parent = nullptr;
    };
    std::shared_ptr<Settings> _settings = std::make_shared<Settings>();
    Binder<TPool> _binder;
};

/// Binds the pool type TPool in `container`; see MonoMemoryPool.
template <class TPool> PoolBinder<TPool> BindMemoryPool(DiContainer& container) {
    return PoolBinder<TPool>(container.Bind<TPool>());
}

} // namespace Di
