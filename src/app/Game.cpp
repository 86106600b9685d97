#include "app/Game.h"

#include "app/Backend.h"
#include "app/Installers.h"
#include "app/Replay.h"
#include "app/SolutionPlan.h"
#include "app/RunReport.h"
#include "app/SceneManager.h"
#include "engine/Input.h"
#include "engine/JsonFile.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerOptions.h"
#include "engine/PreferencesStore.h"
#include "engine/audio/AudioSource.h"
#include "di/DiContainer.h"
#include "ecs/DebugSystems.h"
#include "engine/Scene.h"
#include "level/LevelNumber.h"
#include "scenes/GameInstaller.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/IOverlapQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ArtReferences.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "level/LevelsConfig.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"
#include "tween/Manager.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace App {
namespace {

/// Physics steps per frame at most: a long frame is slowed down rather than let the
/// physics spiral.
constexpr int MaxStepsPerFrame = 5;

// The first scene's art, rasterised or read back from the disk cache on a few threads
// before the scene is built, which then finds it loaded: on a first start this is most
// of the time to the first frame.
void PreloadArt(const std::string& scene, std::optional<int> level) {
    std::filesystem::path content = Engine::Paths::ContentDir();
    std::vector<std::filesystem::path> files{content / "scenes.json", content / "scenes" / (scene + ".json")};
    if (level) {
        try {
            auto config = Gameplay::Game::LevelsConfig::Parse(Engine::ReadTextFile(content / "levels.json"),
                                                              "levels.json");
            if (*level >= 1 && static_cast<std::size_t>(*level) <= config.levels.size())
                files.push_back(
                    content / "levels" /
                    (config.levels[static_cast<std::size_t>(*level - 1)].levelTemplate + ".json"));
        } catch (const std::exception&) {
            // The game scene reports a broken level list when it reads it.
        }
    }
    Engine::TextureCache::Shared().Preload(Engine::ReferencedArt(files, content));
}

} // namespace

Game::Game(const GameOptions& options) : _options(options) {
    Engine::Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty())
        Engine::Paths::SetDataDir(options.dataDir);
    if (!options.contentDir.empty()) {
        Engine::Paths::SetContentDir(options.contentDir);
        Engine::Settings::Reset(); // read again from the content asked for
    }
    if (!options.cacheDir.empty())
        Engine::RasterCache::SetDir(options.cacheDir);
    Engine::Time::Reset();
    Backend::Options b;
    b.headless = options.headless;
    b.fixedStep = !options.record.empty();
    b.gamepads = !options.headless;
    // The headless canvas and the logical size are allocated from these: 0 or 2e9 must not reach SDL.
    b.logicalWidth = Engine::Settings::Int("display.logicalWidth", 16, 8192);
    b.logicalHeight = Engine::Settings::Int("display.logicalHeight", 16, 8192);
    b.title = Engine::Settings::String("display.title");
    {
        // Headless keeps the player's settings (a screenshot at their UI scale) but not the window.
        std::string warning;
        DisplaySettings saved = DisplaySettings::Load(Engine::Paths::DataDir() / "display.json", warning);
        if (!warning.empty())
            Engine::Log::Warning(warning);
        if (!options.headless) {
            b.window = saved;
            if (options.fullscreen)
                b.window.fullscreen = *options.fullscreen;
        }
        Engine::PlayerOptions::Set(
            {saved.musicVolume, saved.soundVolume, saved.uiScale, saved.reduceMotion, b.window.fullscreen});
    }
    _preferences = std::make_unique<Engine::PreferencesStore>();
    _tweens = std::make_unique<Tween::Manager>();
    _backend = std::make_unique<Backend>(b);
    _renderer = std::make_unique<Engine::Renderer>(_backend->Renderer());
    _ui = std::make_unique<Engine::UiRenderer>(*_renderer);
    // Headless runs hear nothing, and opening and closing even the dummy device costs
    // more than the rest of a short run; sources keep their state by the clock alone.
    if (!options.headless)
        _audio = std::make_unique<Engine::AudioDevice>(); // silent, with one log line, without a sound card
    RegisterInstallers(_installers);
    _scenes = std::make_unique<SceneManager>(_installers, Engine::Paths::ContentDir() / "scenes.json");
    // --level opens the game scene at once, with the number bound as the scene loader
    // would bind it, and without a transition.
    std::string firstScene = options.scene;
    if (options.level && firstScene.empty())
        firstScene = "Game";
    if (!_scenes->SceneNames().empty())
        PreloadArt(firstScene.empty() ? _scenes->SceneNames().front() : firstScene, options.level);
    Di::ExtraBindings extra;
    if (options.level) {
        extra = [level = static_cast<std::int32_t>(*options.level)](Di::DiContainer& c) {
            c.Bind<std::int32_t>().WithId(Gameplay::Game::LevelNumberId::Value).FromInstance(level);
        };
    }
    _scenes->Start(firstScene, extra, [this](Di::DiContainer& c) {
        c.Bind<Engine::IPreferences>().FromInstance(static_cast<Engine::IPreferences*>(_preferences.get()));
        c.Bind<Tween::Manager>().FromInstance(_tweens.get());
        c.Bind<Engine::IOverlapQuery>().To<Engine::PhysicsOverlapQuery>().AsSingle();
        c.Bind<Engine::LaunchOptions>().FromInstance(
            Engine::LaunchOptions{_options.headless, _options.level, _options.seed, _options.pads});
    });
}

Game::~Game() {
    SaveDisplaySettings();
    _scenes.reset();
    _tweens.reset();
    _audio.reset();
    _ui.reset();
    _renderer.reset(); // its device textures go before the device
    _backend.reset();
    _preferences->FlushIfDirty(); // quitting keeps everything
}

void Game::FixedSteps(float scaledDt) {
    float step = Engine::Time::FixedDeltaTime();
    _fixedAccumulator += scaledDt;
    int steps = 0;
    // The epsilon keeps 1/60-second frames at exactly one step each.
    while (_fixedAccumulator + 1e-7 >= step && steps < MaxStepsPerFrame) {
        _fixedAccumulator -= step;
        ++steps;
        _scenes->FixedTick();
        _scenes->ActiveScenes(_active);
        for (Engine::Scene* scene : _active)
            Engine::PhysicsWorld::StepScene(*scene, step);
    }
    if (steps == MaxStepsPerFrame)
        _fixedAccumulator = 0;
}

void Game::SaveDisplaySettings() {
    if (_backend && _backend->TakeWindowChanged())
        _displayDirty = true;
    if (!_displayDirty || !_backend || _backend->Headless())
        return;
    _displayDirty = false;
    auto path = Engine::Paths::DataDir() / "display.json";
    DisplaySettings kept = _backend->Window();
    const Engine::PlayerOptions& o = Engine::PlayerOptions::Get();
    kept.musicVolume = o.musicVolume;
    kept.soundVolume = o.soundVolume;
    kept.uiScale = o.uiScale;
    kept.reduceMotion = o.reduceMotion;
    if (std::string error = kept.Save(path); !error.empty())
        Engine::Log::Warning("cannot keep the window settings in " + path.string() + ": " + error);
}

void Game::SyncPlayerOptions() {
    Engine::PlayerOptions o = Engine::PlayerOptions::Get();
    if (!_optionsApplied || Engine::PlayerOptions::Revision() != _optionsRevision) {
        Engine::AudioSource::SetGroupVolumes(static_cast<float>(o.soundVolume) / 100.0f,
                                             static_cast<float>(o.musicVolume) / 100.0f);
        if (!_backend->Headless() && o.fullscreen != _backend->Window().fullscreen)
            _backend->SetFullscreen(o.fullscreen);
        if (_optionsApplied)
            _displayDirty = true;
        _optionsApplied = true;
    }
    // F11, Alt+Enter, or a full screen the desktop refused: the setting follows the window.
    if (!_backend->Headless() && o.fullscreen != _backend->Window().fullscreen) {
        o.fullscreen = _backend->Window().fullscreen;
        Engine::PlayerOptions::Set(o);
    }
    _optionsRevision = Engine::PlayerOptions::Revision();
}

void Game::Render() {
    ++_framesDrawn;
    _scenes->ActiveScenes(_active);
    const auto& scenes = _active;
    _renderer->Render(scenes);
    _ui->Draw(scenes);
}

bool Game::DrawsEveryFrame() const {
    // Headless, nobody sees a frame but the screenshot's, and drawing is nearly all of
    // a frame's cost. Without --frames the last frame is not known in advance, so a
    // screenshot taken at the end needs every frame drawn.
    return !_options.headless || _options.render || (!_options.screenshot.empty() && !_options.frames);
}

bool Game::Frame() {
    ++_framesRun;
    Engine::Time::BeginFrame(_backend->NextFrameSeconds());
    FixedSteps(Engine::Time::DeltaTime());
    if (!_backend->PollEvents())
        _quit = true;
    if (Engine::Input::GetKeyDown(Engine::Key::F11)) // a key of the input layer, so replays can press it
        _backend->SetFullscreen(!_backend->Window().fullscreen);
    SyncPlayerOptions();
    if (_backend->TakeWindowChanged())
        _displayDirty = true;
    if (_backend->FocusLost())
        SaveDisplaySettings(); // the player may not come back
    for (auto& hook : _frameStartHooks)
        hook(_framesRun);

    _scenes->ActiveScenes(_active);
    const auto& scenes = _active;
    // Buttons hear the pointer before Update, so world taps can ask whether it was over UI.
    Engine::UiInput::Process(scenes);
    for (Engine::Scene* s : scenes)
        s->StartPending();
    for (Engine::Scene* s : scenes)
        s->Update();
    _scenes->Tick();
    for (Engine::Scene* s : scenes)
        s->RunRoutines(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    _tweens->Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    for (Engine::Scene* s : scenes)
        s->LateUpdate();
    _scenes->LateTick();

    bool shotDue =
        !_options.screenshot.empty() &&
        ((_options.screenshotFrame && static_cast<long long>(_framesRun) == *_options.screenshotFrame) ||
         (!_options.screenshotFrame && _options.frames &&
          static_cast<long long>(_framesRun) == *_options.frames));
    if (DrawsEveryFrame() || shotDue) {
        Render();
        if (shotDue) {
            _screenshotTaken = true;
            if (!_backend->SaveScreenshot(_options.screenshot))
                _screenshotFailed = true; // logged; the run still ends with an error
        }
        _backend->Present();
    }

    for (Engine::Scene* s : scenes)
        s->EndFrame();
    for (auto& hook : _frameEndHooks)
        hook(_framesRun);
    _scenes->EndFrame();
    // A crash loses at most this frame's progress; losing focus may be the last chance.
    _preferences->FlushIfDirty();

    if (_options.frames && static_cast<long long>(_framesRun) >= *_options.frames)
        _quit = true;
    return !_quit;
}

bool Game::ShootNow() {
    _screenshotTaken = true;
    if (!DrawsEveryFrame())
        Render(); // this frame was not drawn
    return _backend->SaveScreenshot(_options.screenshot);
}

int Game::Run() {
    while (Frame()) {
    }
    return _screenshotFailed ? 1 : 0;
}

int Game::Main(const GameOptions& options) {
    try {
        if (!options.dataDir.empty())
            Engine::Paths::SetDataDir(options.dataDir);
        if (std::string cause = Engine::Paths::PrepareDataDir(); !cause.empty()) {
            std::cerr << "roach-relay: " << (options.dataDir.empty() ? "data dir" : "--data-dir") << ": "
                      << cause << "\n";
            return 2; // nothing could be saved: refuse to play rather than lose the progress
        }
        Ecs::DebugSystems::SetProfiling(options.profile);
        std::optional<Replay> replay;
        GameOptions opened = options;
        if (!options.replay.empty()) {
            replay = Replay::Load(options.replay);
            // A solution names its level: played without --level it opens there rather than
            // sitting on the start screen; with another --level it still plays, as asked.
            if (!opened.level && opened.scene.empty())
                opened.level = replay->Level();
            else if (replay->Level() && opened.level && *opened.level != *replay->Level())
                Engine::Log::Warning(options.replay + " was recorded on level " +
                                     std::to_string(*replay->Level()) + "; playing it on level " +
                                     std::to_string(*opened.level));
        }
        Game game(opened);
        if (replay)
            replay->AttachTo(game);
        if (!options.plan.empty())
            SolutionPlan::Load(options.plan).AttachTo(game);
        Replay recording;
        if (!options.record.empty())
            recording.RecordFrom(game); // after the replay, so it also sees what the replay fed in
        std::unique_ptr<RunReport> report;
        if (!options.report.empty())
            report = std::make_unique<RunReport>(game);
        int code = game.Run();
        if (options.profile)
            Ecs::DebugSystems::ReportSlowest(std::cerr, 10);
        if (!options.record.empty()) {
            recording.Save(options.record, options.seed, options.level);
            std::cerr << "roach-relay: recorded " << recording.Events().size() << " events in "
                      << options.record << "\n";
        }
        // Closed by hand, or ended by --report before the frame asked for: the last frame
        // is the picture, so the run never claims a screenshot it did not write.
        if (!options.screenshot.empty() && !game.ScreenshotTaken() && !game.ShootNow())
            code = 1;
        if (report && !report->Write(options.report) && code == 0)
            code = 1;
        return code;
    } catch (const Gameplay::Game::Installers::LevelOutOfRangeError& e) {
        std::cerr << "roach-relay: --level: " << e.what() << "\n";
        return 2;
    } catch (const NoDisplayError& e) {
        std::cerr << "roach-relay: " << e.what() << "\n";
        return 1;
    } catch (const UnknownSceneError& e) {
        std::cerr << "roach-relay: --scene: " << e.what() << "\n";
        return 2; // a bad flag value, like the ones the command line itself refuses
    } catch (const Engine::ContentError& e) {
        std::cerr << "roach-relay: bad content: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "roach-relay: " << e.what() << "\n";
        return 1;
    }
}

} // namespace App
