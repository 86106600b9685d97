/*
 * Builds matchers as values: each factory or combinator fills the index sets of a new matcher or a
 * copy, then calls Update to sort them, drop repeats and derive the union and the hash. Equality
 * and hashing read those results, so a set changed without a following Update would compare
 * wrongly. The overloads taking matchers first reduce each one to its single index and borrow
 * component names from the first that carries any.
 */
#include "ecs/Matcher.h"

#include "ecs/EcsException.h"

#include <algorithm>

namespace Ecs {

// Sorting comes first because std::unique drops only adjacent repeats: {3, 1, 3} becomes {1, 3,
// 3}, then {1, 3}.
std::vector<int> Matcher::Normalise(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

// Reads the union, so it does not matter which set the single index sits in: a matcher that only
// rejects 5 contributes 5 just as AllOf(5) does. A matcher with no index throws too.
std::vector<int> Matcher::MergeSingles(std::initializer_list<Matcher> matchers) {
    std::vector<int> merged;
    for (const Matcher& m : matchers) {
        if (m._indices.size() != 1) {
            throw MatcherException("Cannot combine matcher " + m.ToString() + ": it covers " +
                                       std::to_string(m._indices.size()) + " components.",
                                   "Only matchers of exactly one component can be combined; "
                                   "combine component indices instead.");
        }
        merged.push_back(m._indices.front());
    }
    return merged;
}

// The span is a view of names held elsewhere, so that storage must outlive each matcher that
// carries it.
std::span<const std::string_view> Matcher::NamesOf(std::initializer_list<Matcher> matchers) {
    for (const Matcher& m : matchers)
        if (!m._componentNames.empty())
            return m._componentNames;
    return {};
}

void Matcher::Update() {
    _allOf = Normalise(std::move(_allOf));
    _anyOf = Normalise(std::move(_anyOf));
    _noneOf = Normalise(std::move(_noneOf));
    std::vector<int> all = _allOf;
    all.insert(all.end(), _anyOf.begin(), _anyOf.end());
    all.insert(all.end(), _noneOf.begin(), _noneOf.end());
    _indices = Normalise(std::move(all));

    std::size_t h = 0x9e3779b97f4a7c15ull;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    // The hash depends on order, hence the sorting above. The remainder modulo 3 tells the sets
    // apart: index 4 is mixed in as 12, 13 or 14 for all, any or none.
    for (int i : _allOf)
        mix(static_cast<std::size_t>(i) * 3 + 0);
    mix(0xA11);
    for (int i : _anyOf)
        mix(static_cast<std::size_t>(i) * 3 + 1);
    mix(0xA77);
    for (int i : _noneOf)
        mix(static_cast<std::size_t>(i) * 3 + 2);
    _hash = h;
}

Matcher Matcher::AllOf(std::initializer_list<int> indices) {
    return AllOf(std::span<const int>(indices.begin(), indices.size()));
}

Matcher Matcher::AllOf(std::span<const int> indices) {
    Matcher m;
    m._allOf.assign(indices.begin(), indices.end());
    m.Update();
    return m;
}

Matcher Matcher::AllOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    m._allOf = MergeSingles(matchers);
    m._componentNames = NamesOf(matchers);
    m.Update();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<int> indices) {
    return AnyOf(std::span<const int>(indices.begin(), indices.size()));
}

Matcher Matcher::AnyOf(std::span<const int> indices) {
    Matcher m;
    m._anyOf.assign(indices.begin(), indices.end());
    m.Update();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    m._anyOf = MergeSingles(matchers);
    m._componentNames = NamesOf(matchers);
    m.Update();
    return m;
}

// Widens the one any-set instead of adding a second condition: AnyOf(1).AndAnyOf(2) accepts an
// entity with either 1 or 2. This matcher stays unchanged, as the work is done on a copy.
Matcher Matcher::AndAnyOf(std::initializer_list<int> indices) const {
    Matcher m = *this;
    m._anyOf.insert(m._anyOf.end(), indices.begin(), indices.end());
    m.Update();
    return m;
}

Matcher Matcher::AndAnyOf(std::initializer_list<Matcher> matchers) const {
    Matcher m = *this;
    auto merged = MergeSingles(matchers);
    m._anyOf.insert(m._anyOf.end(), merged.begin(), merged.end());
    // Names already attached win; the arguments supply them only when there are none.
    if (m._componentNames.empty())
        m._componentNames = NamesOf(matchers);
    m.Update();
    return m;
}

// Repeated calls accumulate: NoneOf(3) followed by NoneOf(1) rejects both, stored as {1, 3}.
Matcher Matcher::NoneOf(std::initializer_list<int> indices) const {
    Matcher m = *this;
    m._noneOf.insert(m._noneOf.end(), indices.begin(), indices.end());
    m.Update();
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<Matcher> matchers) const {
    Matcher m = *this;
    auto merged = MergeSingles(matchers);
    m._noneOf.insert(m._noneOf.end(), merged.begin(), merged.end());
    if (m._componentNames.empty())
        m._componentNames = NamesOf(matchers);
    m.Update();
    return m;
}

std::string Matcher::ToString() const {
    auto list = [this](const char* label, const std::vector<int>& indices, std::string& out) {
        if (indices.empty())
            return;
        if (!out.empty())
            out += '.';
        out += label;
        out += '(';
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (i)
                out += ", ";
            const int index = indices[i];
            // With two names attached, index 1 prints as the second name and index 2 as "2".
            if (index >= 0 && static_cast<std::size_t>(index) < _componentNames.size())
                out += _componentNames[static_cast<std::size_t>(index)];
            else
                out += std::to_string(index);
        }
        out += ')';
    };
    std::string out;
    list("AllOf", _allOf, out);
    list("AnyOf", _anyOf, out);
    list("NoneOf", _noneOf, out);
    return out.empty() ? "AllOf()" : out;
}

} // namespace Ecs
