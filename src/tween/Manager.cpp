/*
 * Forwards every call to one shared registry, which stores the nodes and advances them; handles
 * refer to it weakly, so they don't keep it alive.
 */
#include "tween/Manager.h"

#include "tween/internal/Registry.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Tween {

Manager::Manager() : _registry(std::make_shared<Internal::Registry>()) {}

Manager::~Manager() = default;

void Manager::Update(float scaledDt, float unscaledDt) {
    _registry->Update(scaledDt, unscaledDt);
}

Sequence Manager::CreateSequence() {
    return Sequence(_registry, _registry->Create(true));
}

Internal::Node& Manager::MakeNode(float seconds) {
    // Zero passes; NaN needs the isfinite test because it isn't below 0. Checked before Create, so
    // a refused duration takes no node.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(
            "Tween::Manager::To: the duration must be a finite number of seconds >= 0, not " +
            std::to_string(seconds));
    Internal::Node& node = _registry->Create(false);
    node.duration = seconds;
    return node;
}

int Manager::ActiveCount() const {
    return _registry->ActiveCount();
}

} // namespace Tween
