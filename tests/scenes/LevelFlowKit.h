/*
 * Gathers in one object everything the end of a level talks to, so that a test can run it and
 * count what came out. A Kit is built per test: its constructor signs the platform in, puts a
 * sound service in the scene and declares both end-of-round signals, and the recording members
 * then collect calls for the test to read. The game context is not owned by the Kit but reached
 * through a shared instance, so its entities last until the destructor clears them.
 */
#pragma once

// The services a level's end talks to, made small: a save over memory, a recording
// game-services client, a recording analytics sink, a counting advert service, and a
// scene with a silent sound service.

#include "di/SignalBus.h"
#include "engine/MemoryPreferences.h"
#include "engine/Scene.h"
#include "level/DeathSignal.h"
#include "level/LevelsConfig.h"
#include "level/WinSignal.h"
#include "services/Analytic.h"
#include "services/IAdsService.h"
#include "services/PlayerPrefsSafe.h"
#include "services/SaveService.h"
#include "services/SoundService.h"
#include "social/FakeSocialPlatform.h"
#include "social/GameSocialService.h"
#include "social/SocialIdsConfig.h"
#include "world/Contexts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace LevelFlowKit {

class RecordingAnalytics : public Varnel::Analytics::IAnalyticService {
public:
    struct Event {
        std::string name;
        std::optional<Varnel::Analytics::AnalyticData> data;
    };
    std::vector<Event> events;
    void LogEvent(const std::string& name,
                  const std::optional<Varnel::Analytics::AnalyticData>& data) override {
        events.push_back({name, data});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events)
            out.push_back(e.name);
        return out;
    }
};

class CountingAds : public Gameplay::Game::Services::IAdsService {
public:
    int shows = 0;
    // Handlers are dropped, so this service raises no event by itself. Both Add calls hand out the
    // same token, 1, which the Remove calls ignore.
    int AddShown(std::function<void()>) override { return 1; }
    void RemoveShown(int) override {}
    int AddReady(std::function<void(bool)>) override { return 1; }
    void RemoveReady(int) override {}
    void Show() override { ++shows; }
    bool IsReady() const override { return true; }
};

// Numbers start at 1: Levels(2) gives "Level 1"/"Level1" and "Level 2"/"Level2". A count of zero
// or less gives an empty list.
inline Gameplay::Game::LevelsConfig Levels(int count) {
    Gameplay::Game::LevelsConfig config;
    for (int i = 1; i <= count; ++i)
        config.levels.push_back({"Level " + std::to_string(i), "Level" + std::to_string(i), 2, {}});
    return config;
}

struct Kit {
    explicit Kit(int levelCount = 10) : levels(Levels(levelCount)), social(platform, levelCount) {
        platform.signedIn = true;
        sound = &scene.CreateGameObject("Sound").AddComponent<Gameplay::Common::SoundService>();
        bus.DeclareSignal<Gameplay::Game::DeathSignal>();
        bus.DeclareSignal<Gameplay::Game::WinSignal>();
    }
    // The context is shared by every Kit in the process; entities left here would be counted by
    // EndGameEntities in the next test.
    ~Kit() { Gameplay::Game::ECS::Contexts::sharedInstance().game().DestroyAllEntities(); }

    Gameplay::Game::ECS::GameContext& Context() {
        return Gameplay::Game::ECS::Contexts::sharedInstance().game();
    }
    int EndGameEntities() {
        int n = 0;
        for (auto* e : Context().GetEntities())
            n += e->isEndGame() ? 1 : 0;
        return n;
    }
    /// Game-services calls that start with `prefix`.
    int Calls(const std::string& prefix) const {
        // rfind with position 0 can match only at the very start, so "ab" counts "abc" but not
        // "cab". An empty prefix counts every call.
        return static_cast<int>(std::count_if(platform.calls.begin(), platform.calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    // Declaration order is construction order: store before prefs, prefs before save, platform
    // before social, analytics before analytic. Moving a member above the one it is built from
    // would hand over an unbuilt object.
    Gameplay::Game::LevelsConfig levels;
    Engine::MemoryPreferences store;
    Gameplay::Game::Services::PlayerPrefsSafe prefs{
        store, "device", {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
    Gameplay::Game::Services::SaveService save{prefs};
    FakeSocialPlatform platform;
    Gameplay::Social::GameSocialService social;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    Gameplay::Game::Services::Analytic analytic{analytics};
    CountingAds ads;
    Di::SignalBus bus;
    Engine::Scene scene{"Game"};
    // Not owned: the component lives on the "Sound" object in the scene, and the constructor body
    // fills this in.
    Gameplay::Common::SoundService* sound = nullptr;
};

} // namespace LevelFlowKit
