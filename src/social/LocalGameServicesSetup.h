#pragma once

#include "social/LocalGameServices.h"
#include "social/SocialIdsConfig.h"

#include <filesystem>
#include <memory>

namespace Gameplay::Social {

/// Builds the local game-services client for this game from the settings key
/// "social.local": the player name, whether sign-in is declined, the profile
/// file name in the data dir, and which way each leaderboard ranks. Bad values
/// throw Engine::ContentError naming the key.
class LocalGameServicesSetup {
public:
    /// Every achievement of the game (all SocialIdTypes that are not leaderboards)
    /// and both leaderboards, by their game-services ids.
    static Varnel::Social::LocalGameServicesSettings ReadSettings(const SocialIdsConfig& ids);
    /// The profile file: the data dir and "social.local.fileName".
    static std::filesystem::path DefaultFile();
    static std::unique_ptr<Varnel::Social::LocalGameServices> Create(const SocialIdsConfig& ids);
};

} // namespace Gameplay::Social
