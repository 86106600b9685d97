#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>

namespace Ecs {

class Entity;

/// A growable array of entity pointers whose append is a compare and a store inline, the growth
/// being out of line: a collector's list, appended to on every replacement it hears of.
class EntityList {
public:
    EntityList() = default;
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;

    std::size_t size() const { return static_cast<std::size_t>(_end - _begin); }
    bool empty() const { return _end == _begin; }
    std::size_t capacity() const { return static_cast<std::size_t>(_limit - _begin); }
    Entity* operator[](std::size_t i) const { return _begin[i]; }
    Entity* const* begin() const { return _begin; }
    Entity* const* end() const { return _end; }
    operator std::span<Entity* const>() const { return {_begin, _end}; }

    [[gnu::always_inline]] void push_back(Entity* entity) {
        if (_end == _limit) [[unlikely]]
            Grow(capacity() * 2);
        *_end++ = entity;
    }
    void clear() { _end = _begin; }
    void reserve(std::size_t capacity) {
        if (capacity > this->capacity())
            Grow(capacity);
    }
    /// Drops the first `count` entries, keeping the order of the rest.
    void EraseFirst(std::size_t count) { _end = std::copy(_begin + count, _end, _begin); }

private:
    [[gnu::noinline]] void Grow(std::size_t capacity) {
        capacity = std::max<std::size_t>(capacity, 16);
        std::unique_ptr<Entity*[]> grown(new Entity*[capacity]);
        const std::size_t count = size();
        std::copy(_begin, _end, grown.get());
        _storage = std::move(grown);
        _begin = _storage.get();
        _end = _begin + count;
        _limit = _begin + capacity;
    }

    std::unique_ptr<Entity*[]> _storage;
    Entity** _begin = nullptr;
    Entity** _end = nullptr;
    Entity** _limit = nullptr;
};

} // namespace Ecs
