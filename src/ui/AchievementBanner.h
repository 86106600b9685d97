#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"

#include <deque>
#include <string>

namespace Engine {
class CanvasGroup;
class Label;
} // namespace Engine

namespace Varnel::Social {
class ISocialPlatform;
class LocalGameServices;
} // namespace Varnel::Social

namespace Gameplay::Common {

/// The banner the game-services client shows when an achievement unlocks: its name and
/// what earned it, for a few seconds at the top of the screen, fading in and out. It takes
/// no taps and stays clear of the pads' band; several unlocks at once queue and show one
/// after another. It runs on real time, so it goes on while the game is paused, and it
/// lives in the project scene, so a scene change does not cut it short.
class AchievementBanner : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float ShowSeconds = 2.8f;
    /// With more waiting, each shows this long instead, so a burst does not take a minute.
    static constexpr float BusyShowSeconds = 1.6f;

    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &AchievementBanner::Construct); }
    void Construct(Varnel::Social::LocalGameServices* localClient, Varnel::Social::ISocialPlatform* platform);

    /// Queues the banner of the achievement with this game-services id.
    void Unlocked(const std::string& achievementId);
    bool IsShown() const;
    /// The name and the hint now on the banner.
    std::string Title() const;
    std::string Hint() const;
    std::size_t Waiting() const { return _queue.size(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Content.
    Engine::CanvasGroup* group = nullptr;
    Engine::Label* title = nullptr;
    Engine::Label* hint = nullptr;

private:
    struct Entry {
        std::string title, hint;
    };
    void Begin(const Entry& e);

    Varnel::Social::LocalGameServices* _client = nullptr;
    int _listener = 0;
    std::deque<Entry> _queue;
    bool _showing = false;
    float _age = 0;   ///< seconds the current banner has been up
    float _total = 0; ///< how long it stays, fades included
};

} // namespace Gameplay::Common
