#pragma once

#include <string>
#include <utility>

namespace Gameplay::Social {

/// The game-services id of one achievement or leaderboard. The published game
/// has one id per store; this build keeps the first (the Android one).
class SocialIdInfo {
public:
    SocialIdInfo(std::string androidId, std::string /*iosId*/) : Id(std::move(androidId)) {}

    const std::string Id;
};

} // namespace Gameplay::Social
