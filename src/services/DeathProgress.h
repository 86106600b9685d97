#pragma once

#include "services/WeaponType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Gameplay::Game::Services {

/// The distinct kinds of hazard that have killed the player, in the order of
/// their first death, and (for the per-level list) the level they belong to.
/// JSON, compact, members in this order: {"weapons":[0,2],"levelName":""}.
struct DeathProgress {
    std::vector<WeaponType> weapons;
    std::string levelName;

    bool Contains(WeaponType type) const;

    std::string ToJson() const;
    /// Nothing when the text is not such a record.
    static std::optional<DeathProgress> FromJson(std::string_view text);

    bool operator==(const DeathProgress&) const = default;
};

} // namespace Gameplay::Game::Services
