#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

namespace Ecs {

class Entity;

/// Steps through an array of `Stored` pointers owned elsewhere, showing each element as
/// `Access::Get(element)` makes it.
template <class Stored, class Access> class CastIterator {
public:
    using value_type = std::remove_cvref_t<decltype(Access::Get(std::declval<Stored>()))>;
    using difference_type = std::ptrdiff_t;
    CastIterator() = default;
    explicit CastIterator(const Stored* p) : _p(p) {}
    decltype(auto) operator*() const { return Access::Get(*_p); }
    CastIterator& operator++() {
        ++_p;
        return *this;
    }
    CastIterator operator++(int) {
        CastIterator old = *this;
        ++_p;
        return old;
    }
    bool operator==(const CastIterator&) const = default;

private:
    const Stored* _p = nullptr;
};

/// A typed look at an array of `Stored` pointers owned elsewhere, each element shown as
/// `Access::Get(element)` makes it. Valid until that array changes.
template <class Stored, class Access> class CastView {
public:
    using Iterator = CastIterator<Stored, Access>;

    CastView() = default;
    explicit CastView(std::span<const Stored> items) : _items(items) {}

    Iterator begin() const { return Iterator(_items.data()); }
    Iterator end() const { return Iterator(_items.data() + _items.size()); }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    decltype(auto) operator[](std::size_t i) const { return Access::Get(_items[i]); }

private:
    std::span<const Stored> _items;
};

template <class TEntity> struct AsEntity {
    static TEntity* Get(Entity* e) { return static_cast<TEntity*>(e); }
};

/// A typed look at a list of entities owned elsewhere (a group, a collector, a context). Valid
/// until that list changes.
template <class TEntity> using EntityView = CastView<Entity*, AsEntity<TEntity>>;

} // namespace Ecs
