#include "scenes/HazardsInstaller.h"

#include "di/ISceneManager.h"
#include "di/SignalBus.h"
#include "di/SignalBusInstaller.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "level/DeathSignal.h"
#include "level/LevelData.h"
#include "level/LevelNumber.h"
#include "level/WinSignal.h"
#include "services/IAdsService.h"
#include "services/TimeService.h"
#include "simulation/GameViewService.h"
#include "simulation/KeyboardInputService.h"
#include "world/GameEntity.h"
#include "world/IGameContext.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Gameplay::Sandbox {

namespace {

/// Stands in for the advert service: an advert is always ready. Showing one only makes
/// the advert objects disappear for a few seconds, the quiet period of the real service.
class AlwaysReadyAds final : public Game::Services::IAdsService, public Di::ITickable {
public:
    static constexpr float QuietSeconds = 3;

    int AddShown(std::function<void()> handler) override { return Add(_shown, std::move(handler)); }
    void RemoveShown(int id) override { Remove(_shown, id); }
    int AddReady(std::function<void(bool)> handler) override {
        _readyTold = false; // a new listener hears it at the next tick
        return Add(_ready, std::move(handler));
    }
    void RemoveReady(int id) override { Remove(_ready, id); }
    bool IsReady() const override { return true; }
    void Show() override {
        Raise(_ready, false);
        Raise(_shown);
        _quiet = QuietSeconds;
        _readyTold = false;
        ++_showCount;
    }
    void Tick() override {
        if (_quiet > 0) {
            _quiet -= Engine::Time::DeltaTime();
            return;
        }
        // Once when it becomes ready, not every frame: raising goes over a copy of the list.
        if (!_readyTold)
            Raise(_ready, true);
        _readyTold = true;
    }
    int ShowCount() const { return _showCount; }

private:
    template <class F> using List = std::vector<std::pair<int, F>>;
    template <class F> int Add(List<F>& list, F handler) {
        list.emplace_back(++_next, std::move(handler));
        return _next;
    }
    template <class F> void Remove(List<F>& list, int id) {
        std::erase_if(list, [id](const auto& h) { return h.first == id; });
    }
    // Over a copy: a handler may add or remove handlers.
    template <class F, class... A> static void Raise(const List<F>& list, A... args) {
        List<F> now = list;
        for (auto& h : now)
            h.second(args...);
    }

    List<std::function<void()>> _shown;
    List<std::function<void(bool)>> _ready;
    int _next = 0;
    float _quiet = 0;
    bool _readyTold = false;
    int _showCount = 0;
};

/// How the last run ended, carried into the restarted scene.
struct LastOutcome {
    std::string text;
};

/// One round of the Hazards scene: runs the stopwatch, shows the outcome on the "Status"
/// label, restarts the scene RestartDelay seconds after the first death or win.
class HazardsRound final : public Di::IInitializable, public Di::ITickable, public Di::IDisposable {
public:
    using Deps = Di::Deps<Di::SignalBus, Game::Services::TimeService, Game::ECS::IGameContext,
                          Di::Optional<Di::ISceneManager>, Di::Optional<LastOutcome>, Di::DiContainer>;
    HazardsRound(Di::SignalBus& bus, Game::Services::TimeService& time, Game::ECS::IGameContext& context,
                 Di::ISceneManager* scenes, LastOutcome* last, Di::DiContainer& container)
        : _bus(bus), _time(time), _context(context), _scenes(scenes), _container(container) {
        if (last)
            _last = last->text;
    }

    void Initialize() override {
        _time.Start();
        _death = _bus.Subscribe<Game::DeathSignal>([this](const Game::DeathSignal& s) {
            _context.CreateEntity()->isEndGame(true); // the hero's view goes, as in a level
            End("Last run: killed by " + Game::ToString(s.WeaponType) + " #" + std::to_string(s.WeaponId) +
                " after " + Seconds());
        });
        _win = _bus.Subscribe<Game::WinSignal>(
            [this](const Game::WinSignal& s) { End("Last run: won in " + Seconds(s.TimeValue)); });
        Show(_last.empty() ? "Walk into the hazards (arrows, Space, Q at the lever)" : _last);
    }

    void Tick() override {
        _time.Tick(Engine::Time::DeltaTime());
        if (_restartIn < 0)
            return;
        _restartIn -= Engine::Time::DeltaTime();
        if (_restartIn > 0 || !_scenes)
            return;
        _restartIn = -1;
        std::string text = _outcome;
        _scenes->LoadSceneAsync(_scenes->CurrentSceneIndex(), [text](Di::DiContainer& c) {
            c.Bind<LastOutcome>().FromInstance(LastOutcome{text});
        });
    }

    void Dispose() override {
        _bus.Unsubscribe(_death);
        _bus.Unsubscribe(_win);
    }

private:
    void End(std::string text) {
        if (_restartIn >= 0 || !_outcome.empty())
            return; // the first end of the run decides
        _time.Stop();
        _outcome = std::move(text);
        Show(_outcome + " - again in 2 s");
        _restartIn = HazardsInstaller::RestartDelay;
    }
    std::string Seconds() const { return Seconds(_time.Timer()); }
    static std::string Seconds(float s) {
        std::string text = std::to_string(static_cast<int>(s * 10) / 10.0f);
        return text.substr(0, text.find('.') + 2) + " s";
    }
    void Show(const std::string& text) {
        Engine::Scene* scene = _container.GetScene();
        Engine::GameObject* status = scene ? scene->Find("Status") : nullptr;
        if (auto* label = status ? status->GetComponent<Engine::Label>() : nullptr)
            label->SetText(text);
    }

    Di::SignalBus& _bus;
    Game::Services::TimeService& _time;
    Game::ECS::IGameContext& _context;
    Di::ISceneManager* _scenes;
    Di::DiContainer& _container;
    std::string _last;
    std::string _outcome;
    float _restartIn = -1;
    Di::SignalBus::Token _death, _win;
};

} // namespace

void HazardsInstaller::InstallBindings(Di::DiContainer& container) {
    Di::SignalBusInstaller::Install(container);
    BindSharedContexts(container);
    container.Bind<Game::Services::IViewService>().To<Game::Services::GameViewService>().AsSingle();

    // Sounds come from the project's sound service.
    container.Bind<Game::LevelData>().FromInstance(Game::LevelData{"Hazards", "", 2, {}});
    container.Bind<int>().WithId(Game::LevelNumberId::Value).FromInstance(1);
    container.Bind<Game::Services::TimeService>().AsSingle();
    container.BindInterfacesAndSelfTo<AlwaysReadyAds, Game::Services::IAdsService>().AsSingle();
    container.Bind<Game::Input::IInputService>().To<Game::Input::KeyboardInputService>().AsSingle();

    InstallHeroSystems(container);
    Di::DeclareSignal<Game::DeathSignal>(container);
    Di::DeclareSignal<Game::WinSignal>(container);
    container.BindInterfacesTo<HazardsRound>().AsSingle();
    EcsInstaller::InstallBindings(container);
}

} // namespace Gameplay::Sandbox
