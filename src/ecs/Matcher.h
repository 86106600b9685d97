#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ecs {

class Entity;

/// Which entities a group holds: all of one set of component indices, any of a second, none of
/// a third. Matchers are values: two matchers with the same three sets are equal (and share one
/// group per context) however they were built. Component names attached for diagnostics take no
/// part in equality.
class Matcher {
public:
    Matcher() = default;

    static Matcher AllOf(std::initializer_list<int> indices);
    static Matcher AllOf(std::span<const int> indices);
    /// Combines matchers of one component each; a matcher of several components is an error.
    static Matcher AllOf(std::initializer_list<Matcher> matchers);
    static Matcher AnyOf(std::initializer_list<int> indices);
    static Matcher AnyOf(std::span<const int> indices);
    static Matcher AnyOf(std::initializer_list<Matcher> matchers);

    /// This matcher, additionally requiring any of the given components.
    Matcher AndAnyOf(std::initializer_list<int> indices) const;
    Matcher AndAnyOf(std::initializer_list<Matcher> matchers) const;
    /// This matcher, additionally rejecting entities with any of the given components.
    Matcher NoneOf(std::initializer_list<int> indices) const;
    Matcher NoneOf(std::initializer_list<Matcher> matchers) const;

    const std::vector<int>& allOfIndices() const { return _allOf; }
    const std::vector<int>& anyOfIndices() const { return _anyOf; }
    const std::vector<int>& noneOfIndices() const { return _noneOf; }
    /// Every index the matcher looks at, sorted, without repeats.
    const std::vector<int>& indices() const { return _indices; }

    /// Attaches the names of the context's components, used by ToString only.
    Matcher& SetComponentNames(std::span<const std::string_view> names) {
        _componentNames = names;
        return *this;
    }
    std::span<const std::string_view> componentNames() const { return _componentNames; }

    /// Defined in Entity.h.
    inline bool Matches(const Entity& entity) const;

    std::size_t Hash() const { return _hash; }
    bool operator==(const Matcher& other) const {
        return _hash == other._hash && _allOf == other._allOf && _anyOf == other._anyOf &&
               _noneOf == other._noneOf;
    }

    /// "AllOf(Speed, Input).NoneOf(Crouch)"; indices stand in for names not attached.
    std::string ToString() const;

    struct Hasher {
        std::size_t operator()(const Matcher& m) const { return m._hash; }
    };

private:
    static std::vector<int> Normalise(std::vector<int> indices);
    static std::vector<int> MergeSingles(std::initializer_list<Matcher> matchers);
    static std::span<const std::string_view> NamesOf(std::initializer_list<Matcher> matchers);
    void Update();

    std::vector<int> _allOf;
    std::vector<int> _anyOf;
    std::vector<int> _noneOf;
    std::vector<int> _indices;
    std::size_t _hash = 0;
    std::span<const std::string_view> _componentNames;
};

} // namespace Ecs
