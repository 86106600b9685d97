#pragma once

#include "tween/Handle.h"

namespace Tween {

/// A handle to one value tween (made by Manager::To or the shortcuts). It reads its
/// start value when it starts (after its delay), and eases to its end value; its
/// default ease is out-quad.
class Tweener final : public Configurable<Tweener> {
public:
    Tweener() = default;

    /// Linked to `object` (see SetLink), and writes no value while the object is not
    /// active in its hierarchy: its clock runs on, so once the object is active again the
    /// next Update puts the value where it would have been, and a tween that completes
    /// meanwhile is still left at its end. For what only shows on that object (a hidden
    /// flame need not hover). Once part of a sequence it writes as any other.
    Tweener& SetShownBy(const Engine::GameObject& object) {
        ConfigureShownBy(object);
        return *this;
    }

private:
    friend class Manager;
    Tweener(std::weak_ptr<Internal::Registry> registry, Internal::Node& node)
        : Configurable(std::move(registry), node) {}
};

} // namespace Tween
