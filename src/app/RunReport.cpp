/*
 * Collects what one run came to and prints it as a line of JSON. The constructor hooks into the
 * game: each opened scene goes through Watch, which subscribes to its death and win signals, and
 * both feed EndOnce, which freezes the first result. Later hazard deaths still add to the count
 * but leave that result alone. Text joins the frozen state, or the current one if nothing has
 * ended, with the progress gained since construction, and Write stores it.
 */
#include "app/RunReport.h"

#include "app/Game.h"
#include "app/SceneManager.h"
#include "di/DiContainer.h"
#include "engine/Scene.h"
#include "level/DeathSignal.h"
#include "level/LevelNumber.h"
#include "level/WinSignal.h"
#include "services/TimeService.h"
#include "social/LocalGameServices.h"
#include "social/SocialIdType.h"
#include "social/SocialIdsConfig.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <iostream>

namespace App {

RunReport::RunReport(Game& game) : _game(game) {
    // The baseline Text compares with. Progress reads the project container, so
    // SceneManager::Start must have run by now.
    _startProgress = Progress();
    game.Scenes().OnSceneOpened([this](Engine::Scene& s, Di::DiContainer& c) { Watch(s, c); });
    // OnSceneOpened reports later scenes only, so one already open is watched by hand.
    if (Engine::Scene* scene = game.Scenes().CurrentScene())
        Watch(*scene, *game.Scenes().CurrentContainer());
    game.OnFrameEnd([this](std::uint64_t frame) {
        if (_endFrame && _game.Options().headless && frame >= *_endFrame + FramesAfterEnd)
            _game.Quit();
    });
}

void RunReport::Watch(Engine::Scene& scene, Di::DiContainer& container) {
    _container = &container;
    _scene = scene.Name();
    const auto* level = container.TryResolve<std::int32_t>(Gameplay::Game::LevelNumberId::Value);
    _level = level ? std::optional<std::int32_t>(*level) : std::nullopt;
    auto* bus = container.TryResolve<Di::SignalBus>();
    if (!bus)
        return;
    // The bus goes with the scene; so do these subscriptions.
    if (bus->IsDeclared<Gameplay::Game::DeathSignal>())
        bus->Subscribe<Gameplay::Game::DeathSignal>([this](const Gameplay::Game::DeathSignal& s) {
            if (s.WeaponType == Gameplay::Game::WeaponType::None)
                return;
            // Counts on even after EndOnce has stopped taking results: two deaths and then a win
            // give 2 deaths with the outcome "death".
            ++_deaths;
            auto* stopwatch =
                _container ? _container->TryResolve<Gameplay::Game::Services::TimeService>() : nullptr;
            EndOnce("death", stopwatch ? stopwatch->Timer() : 0.0f);
        });
    if (bus->IsDeclared<Gameplay::Game::WinSignal>())
        bus->Subscribe<Gameplay::Game::WinSignal>(
            [this](const Gameplay::Game::WinSignal& s) { EndOnce("win", s.TimeValue); });
}

void RunReport::EndOnce(const char* outcome, float time) {
    if (_endFrame)
        return;
    // Scene and level are copied because the next scene opened overwrites _scene and _level. An
    // end at frame 811 lets a headless run quit from frame 871.
    _endFrame = _game.FramesRun();
    _outcome = outcome;
    _time = time;
    _endScene = _scene;
    _endLevel = _level;
}

std::map<std::string, double> RunReport::Progress() const {
    std::map<std::string, double> byName;
    // A missing platform and one of another type both come out null here, and the report then
    // lists no achievements.
    auto* client = dynamic_cast<Varnel::Social::LocalGameServices*>(
        _game.Scenes().ProjectContainer().TryResolve<Varnel::Social::ISocialPlatform>());
    if (!client)
        return byName;
    std::map<std::string, std::string> names; // game-services id -> type name
    try {
        Gameplay::Social::SocialIdsConfig ids;
        for (int i = 0; i < Gameplay::Social::SocialIdTypeCount; ++i) {
            auto type = static_cast<Gameplay::Social::SocialIdType>(i);
            names[ids.GetId(type)] = std::string(Gameplay::Social::ToString(type));
        }
    } catch (const std::exception&) {
        return byName;
    }
    for (const auto& a : client->Achievements())
        if (auto it = names.find(a.Id); it != names.end())
            byName[it->second] = a.PercentCompleted;
    return byName;
}

std::string RunReport::Text() const {
    nlohmann::ordered_json j;
    bool ended = _endFrame.has_value();
    j["scene"] = ended ? _endScene : _scene;
    std::optional<std::int32_t> level = ended ? _endLevel : _level;
    j["level"] = level ? nlohmann::ordered_json(*level) : nlohmann::ordered_json(nullptr);
    j["outcome"] = _outcome;
    // The stopwatch is a float: its shortest text, not the double nearest to it.
    char text[32];
    // 12.3f widened to double would print as 12.300000190734863; its shortest text "12.3", parsed
    // again, prints as 12.3.
    auto end = std::to_chars(text, text + sizeof text, _time).ptr;
    j["time"] = std::stod(std::string(text, end));
    j["frames"] = _game.FramesRun();
    j["deaths"] = _deaths;
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    for (const auto& [name, percent] : Progress()) {
        auto before = _startProgress.find(name);
        // Progress from 40 to 100 is listed, 100 at both ends is not; a name absent at the start
        // counts as not yet reached.
        if (percent >= 100 && (before == _startProgress.end() || before->second < 100))
            unlocked.push_back(name);
    }
    j["achievements"] = std::move(unlocked);
    return j.dump() + "\n";
}

bool RunReport::Write(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Text();
    // Pushes buffered text out before the check, so one test covers a failed open as well as a
    // failed write.
    out.flush();
    if (!out) {
        std::cerr << "roach-relay: --report: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

} // namespace App
