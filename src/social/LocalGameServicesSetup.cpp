/*
 * Turns the game's settings and its table of ids into a local game-services client. Create takes
 * the player, achievements and leaderboards from ReadSettings and the profile path from
 * DefaultFile, and hands both to the new client. A bad leaderboard order or file name throws
 * before a client exists, and nothing is kept between calls.
 */
#include "social/LocalGameServicesSetup.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Settings.h"

namespace Gameplay::Social {

using Varnel::Social::ScoreOrder;

Varnel::Social::LocalGameServicesSettings LocalGameServicesSetup::ReadSettings(const SocialIdsConfig& ids) {
    Varnel::Social::LocalGameServicesSettings settings;
    settings.PlayerName = Engine::Settings::String("social.local.playerName");
    settings.DeclineSignIn = Engine::Settings::Bool("social.local.declineSignIn");
    // Relies on the type values running from 0 without gaps. Achievements are listed in ascending
    // value; values 1 and 14 go to the leaderboards.
    for (int i = 0; i < SocialIdTypeCount; ++i) {
        auto type = static_cast<SocialIdType>(i);
        if (!IsLeaderboard(type)) {
            settings.Achievements.push_back(ids.GetId(type));
            continue;
        }
        std::string key = "social.local.leaderboards." + std::string(ToString(type));
        std::string order = Engine::Settings::String(key);
        // The match is exact and case-sensitive, so "HigherIsBetter" throws as well.
        if (order != "higherIsBetter" && order != "lowerIsBetter") {
            throw Engine::ContentError("settings " + key +
                                       ": expected \"higherIsBetter\" or \"lowerIsBetter\", not \"" + order +
                                       "\"");
        }
        settings.Leaderboards.emplace_back(ids.GetId(type), order == "higherIsBetter"
                                                                ? ScoreOrder::HigherIsBetter
                                                                : ScoreOrder::LowerIsBetter);
    }
    return settings;
}

std::filesystem::path LocalGameServicesSetup::DefaultFile() {
    std::string name = Engine::Settings::String("social.local.fileName");
    std::filesystem::path file(name);
    // "profile.json" passes, while "saves/profile.json" has a parent path and throws. "." and ".."
    // are their own filename(), so they need tests of their own.
    if (name.empty() || file.has_parent_path() || file != file.filename() || name == "." || name == "..") {
        throw Engine::ContentError("settings social.local.fileName: expected a plain file name, not \"" +
                                   name + "\"");
    }
    return Engine::Paths::DataDir() / file;
}

std::unique_ptr<Varnel::Social::LocalGameServices>
LocalGameServicesSetup::Create(const SocialIdsConfig& ids) {
    return std::make_unique<Varnel::Social::LocalGameServices>(ReadSettings(ids), DefaultFile());
}

} // namespace Gameplay::Social
