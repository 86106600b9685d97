/*
 * Builds a complete table from type to id in which no id occurs twice. The default constructor
 * lets ReadSettings turn the JSON object into a map, then delegates to the map constructor, so
 * both ways in pass the same checks. After construction GetId finds an id for every listed type.
 */
#include "social/SocialIdsConfig.h"

#include "engine/JsonFile.h"
#include "engine/Settings.h"

#include <set>

namespace Gameplay::Social {
namespace {

constexpr std::string_view Key = "social.ids";

[[noreturn]] void Fail(const std::string& what) {
    throw Engine::ContentError("settings " + std::string(Key) + "." + what);
}

std::map<SocialIdType, std::string> ReadSettings() {
    const nlohmann::json& ids = Engine::Settings::Get(Key);
    if (!ids.is_object())
        throw Engine::ContentError("settings " + std::string(Key) + ": expected an object");
    std::map<SocialIdType, std::string> read;
    for (const auto& [name, value] : ids.items()) {
        // Stays -1 when no name matches; "LeaderboardTimeScores" ends as 14.
        int index = -1;
        for (int i = 0; i < SocialIdTypeCount; ++i) {
            if (SocialIdTypeNames[static_cast<std::size_t>(i)] == name)
                index = i;
        }
        if (index < 0)
            Fail(name + ": not an achievement or leaderboard of this game");
        if (!value.is_string())
            Fail(name + ": expected a string");
        read[static_cast<SocialIdType>(index)] = value.get<std::string>();
    }
    return read;
}

} // namespace

SocialIdsConfig::SocialIdsConfig() : SocialIdsConfig(ReadSettings()) {}

SocialIdsConfig::SocialIdsConfig(const std::map<SocialIdType, std::string>& ids) {
    std::set<std::string> seen;
    // Walks the types, not the entries of ids, because only that reveals a type without an entry.
    // One set covers achievements and leaderboards, so an id shared between the two kinds is
    // refused too.
    for (int i = 0; i < SocialIdTypeCount; ++i) {
        auto type = static_cast<SocialIdType>(i);
        std::string name(ToString(type));
        auto it = ids.find(type);
        if (it == ids.end())
            Fail(name + ": missing");
        if (it->second.empty())
            Fail(name + ": empty id");
        if (!seen.insert(it->second).second)
            Fail(name + ": id \"" + it->second + "\" is used twice");
        _map.emplace(type, SocialIdInfo(it->second, std::string()));
    }
}

// The reference points into _map and must not outlive this object.
const std::string& SocialIdsConfig::GetId(SocialIdType socialIdType) const {
    return _map.at(socialIdType).Id;
}

} // namespace Gameplay::Social
