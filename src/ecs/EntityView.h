#pragma once

#include <cstddef>
#include <span>

namespace Ecs {

class Entity;

/// A typed look at a list of entities owned elsewhere (a group, a collector, a context). Valid
/// until that list changes.
template <class TEntity> class EntityView {
public:
    class Iterator {
    public:
        using value_type = TEntity*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(Entity* const* p) : _p(p) {}
        TEntity* operator*() const { return static_cast<TEntity*>(*_p); }
        Iterator& operator++() {
            ++_p;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++_p;
            return old;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Entity* const* _p = nullptr;
    };

    EntityView() = default;
    explicit EntityView(std::span<Entity* const> entities) : _entities(entities) {}

    Iterator begin() const { return Iterator(_entities.data()); }
    Iterator end() const { return Iterator(_entities.data() + _entities.size()); }
    std::size_t size() const { return _entities.size(); }
    bool empty() const { return _entities.empty(); }
    TEntity* operator[](std::size_t i) const { return static_cast<TEntity*>(_entities[i]); }

private:
    std::span<Entity* const> _entities;
};

} // namespace Ecs
