#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace Engine {
class Label;
}

namespace Gameplay::Game::View {

class CockroachButton;

/// Debug: counts the presses of the listed pads and shows the count on a label.
class ClickCounter : public Engine::Component {
public:
    int Count() const { return _counter; }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Label* _label = nullptr;
    std::vector<CockroachButton*> _buttons;

private:
    void OnClicked();

    std::vector<std::pair<Engine::Ref<CockroachButton>, int>> _subscriptions;
    int _counter = 0;
};

} // namespace Gameplay::Game::View
