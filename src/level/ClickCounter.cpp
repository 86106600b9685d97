#include "level/ClickCounter.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "level/CockroachButton.h"

#include <string>

namespace Gameplay::Game::View {

void ClickCounter::Start() {
    for (CockroachButton* button : _buttons)
        if (button)
            _subscriptions.emplace_back(Engine::Ref<CockroachButton>(button),
                                        button->Clicked.Subscribe([this] { OnClicked(); }));
}

void ClickCounter::OnDestroy() {
    // Pads of the same scene may go first in the same frame: only touch the live ones.
    for (auto& [button, id] : _subscriptions)
        if (button)
            button->Clicked.Unsubscribe(id);
    _subscriptions.clear();
}

void ClickCounter::OnClicked() {
    ++_counter;
    if (_label)
        _label->SetText(std::to_string(_counter));
}

ROACH_REGISTER_COMPONENT(ClickCounter, [](ClickCounter& c, Engine::FieldReader& r) {
    r.ComponentRef("label", c._label);
    r.ComponentRefs("buttons", c._buttons);
});

} // namespace Gameplay::Game::View
