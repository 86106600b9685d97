/*
 * Turns the record of hazard kinds into JSON and back, and looks a kind up in it. Kinds are
 * written as their integer values in the order of the list. Reading is all or nothing: a wrong
 * type or a number outside 32 bits gives no record, while a missing member just leaves its field
 * empty.
 */
#include "services/DeathProgress.h"

#include "engine/JsonFile.h"

#include <algorithm>
#include <limits>

namespace Gameplay::Game::Services {

bool DeathProgress::Contains(WeaponType type) const {
    return std::find(weapons.begin(), weapons.end(), type) != weapons.end();
}

std::string DeathProgress::ToJson() const {
    nlohmann::ordered_json j;
    auto& list = j["weapons"] = nlohmann::ordered_json::array();
    for (WeaponType w : weapons)
        list.push_back(static_cast<std::int32_t>(w));
    j["levelName"] = levelName;
    // Compact; a name that is not valid UTF-8 is written with U+FFFD rather than failing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<DeathProgress> DeathProgress::FromJson(std::string_view text) {
    try {
        nlohmann::json j = Engine::ParseJson(text, "DeathProgress", {.maxBytes = 64u << 10, .maxDepth = 4});
        if (!j.is_object())
            return std::nullopt;
        DeathProgress record;
        if (auto it = j.find("weapons"); it != j.end()) {
            if (!it->is_array())
                return std::nullopt;
            for (const auto& w : *it) {
                if (!w.is_number_integer())
                    return std::nullopt;
                // Checked before the signed read: 18446744073709551615 would come out of it as -1
                // and pass the range test below.
                if (w.is_number_unsigned() &&
                    w.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
                    return std::nullopt;
                auto n = w.get<std::int64_t>();
                if (n < std::numeric_limits<std::int32_t>::min() ||
                    n > std::numeric_limits<std::int32_t>::max())
                    return std::nullopt;
                record.weapons.push_back(static_cast<WeaponType>(n));
            }
        }
        if (auto it = j.find("levelName"); it != j.end()) {
            // A null name counts as a missing one and leaves the field empty; a number or other
            // type refuses the whole record.
            if (it->is_string())
                record.levelName = it->get<std::string>();
            else if (!it->is_null())
                return std::nullopt;
        }
        return record;
    } catch (const Engine::ContentError&) {
        return std::nullopt;
    }
}

} // namespace Gameplay::Game::Services
