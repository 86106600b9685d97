#pragma once

#include "tween/Handle.h"

namespace Tween {

/// A handle to one value tween (made by Manager::To or the shortcuts). It reads its
/// start value when it starts (after its delay), and eases to its end value; its
/// default ease is out-quad.
class Tweener final : public Configurable<Tweener> {
public:
    Tweener() = default;

private:
    friend class Manager;
    Tweener(std::weak_ptr<Internal::Registry> registry, Internal::Node& node)
        : Configurable(std::move(registry), node) {}
};

} // namespace Tween
