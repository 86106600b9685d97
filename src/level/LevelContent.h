#pragma once

// Reading level objects from content files. The numbers' ranges are rows of the content
// field reader's range table (engine/ContentRanges.cpp); what a range cannot say (a
// direction of (0, 0), a path of one point) is checked here. A refused field switches
// the component off, since a half-read object would move by NaN or throw a knife every
// frame; the loader logs the error (file, object, field) and builds the rest.

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

#include <string_view>

namespace Gameplay::Game::View::LevelContent {

/// A direction: any vector but (0, 0), which has none.
inline Engine::Vector2 ReadDirection(Engine::FieldReader& r, std::string_view field,
                                     Engine::Vector2 fallback) {
    Engine::Vector2 v = r.Vec2(field, fallback);
    if (v.x == 0 && v.y == 0)
        r.Fail(field, "a direction cannot be (0, 0)");
    return v;
}

/// Runs `read`; when it refuses a field the component is switched off and the error goes
/// on to the loader.
template <class Read> void ReadOrSwitchOff(Engine::Component& component, Read&& read) {
    try {
        read();
    } catch (...) {
        component.SetEnabled(false);
        throw;
    }
}

} // namespace Gameplay::Game::View::LevelContent
