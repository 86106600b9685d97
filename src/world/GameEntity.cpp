/*
 * Edits an entity's direction listeners by building a changed list and putting it back through
 * component replacement, not by altering the stored list in place.
 */
#include "world/GameEntity.h"

#include <algorithm>

namespace Gameplay::Game::ECS {

void GameEntity::AddDirectionListener(IDirectionListener* value) {
    constexpr int index = GameComponentsLookup::DirectionListener;
    const DirectionListenerComponent* existing = hasDirectionListener() ? &directionListener() : nullptr;
    // The old list is copied before the append: [a] plus b gives [a, b]. Without the clear, a
    // pooled object could bring back stale listeners.
    ReplaceWith<DirectionListenerComponent>(index, [&](DirectionListenerComponent& c) {
        // A pooled object keeps its list's storage, so this copy reuses it.
        if (existing)
            c.value = existing->value;
        else
            c.value.clear();
        c.value.push_back(value);
    });
}

void GameEntity::RemoveDirectionListener(IDirectionListener* value, bool removeComponentWhenEmpty) {
    DirectionListenerList list = directionListener().value; // throws when absent
    // An unknown listener leaves the list unchanged, yet the component is still replaced or
    // removed below.
    if (auto it = std::find(list.begin(), list.end(), value); it != list.end())
        list.erase(it);
    if (removeComponentWhenEmpty && list.empty()) {
        RemoveDirectionListener();
        return;
    }
    ReplaceDirectionListener(list);
}

} // namespace Gameplay::Game::ECS
