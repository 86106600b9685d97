#pragma once

#include "social/SocialIdInfo.h"
#include "social/SocialIdType.h"

#include <map>
#include <string>

namespace Gameplay::Social {

/// The game-services id of every SocialIdType, from the settings key
/// "social.ids" (one string per type name).
class SocialIdsConfig {
public:
    /// Reads "social.ids" of content/settings.json. Throws Engine::ContentError
    /// naming the key when a type is missing, an id is empty or not a string, two
    /// types share an id, or an unknown name is listed (a typo would otherwise
    /// leave a type without its id).
    SocialIdsConfig();
    /// The same checks on ids given directly (tests, another store's ids).
    explicit SocialIdsConfig(const std::map<SocialIdType, std::string>& ids);

    const std::string& GetId(SocialIdType socialIdType) const;

private:
    std::map<SocialIdType, SocialIdInfo> _map;
};

} // namespace Gameplay::Social
