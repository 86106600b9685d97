#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/render/Sprite.h"

#include <string_view>

namespace Engine {

/// Reads a sprite field of a content file: the art file's name under content/art
/// ("oven_on.svg"), with the pivot and density the file declares. Absent: `fallback`.
/// An empty name, or a missing or broken file, fails naming the field.
Sprite ReadSprite(FieldReader& reader, std::string_view field, Sprite fallback = {});

} // namespace Engine
