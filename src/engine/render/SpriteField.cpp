/*
 * Loads the sprite a content field names, reporting load errors against that field.
 */
#include "engine/render/SpriteField.h"

#include <exception>
#include <string>

namespace Engine {

Sprite ReadSprite(FieldReader& reader, std::string_view field, Sprite fallback) {
    // Tested first, so an absent field yields `fallback` while a present but empty one fails.
    if (!reader.Has(field))
        return fallback;
    std::string name = reader.String(field, "");
    if (name.empty())
        reader.Fail(field,
                    "expected the name of an art file, got an empty string (leave the field out for none)");
    try {
        return Sprite::Load(name);
    } catch (const std::exception& e) {
        // Passes on the loader's own message.
        reader.Fail(field, e.what());
    }
    return fallback; // not reached: Fail throws
}

} // namespace Engine
