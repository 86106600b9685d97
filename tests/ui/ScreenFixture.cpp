/*
 * Builds the project services, starts a scene or prefab on top of them and drives both by hand,
 * one fixed time step after another. The services live in a project container and a project scene;
 * the context of the opened scene is given that container to resolve from. A test constructs the
 * fixture, saves progress, opens a screen and then runs frames, and whatever touches the opened
 * scene needs that open call first. Time, input and UI input are global, so they are reset at both
 * ends of the fixture's life.
 */
#include "ScreenFixture.h"

#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"
#include "social/LocalGameServicesSetup.h"
#include "social/SocialIdsConfig.h"
#include "ui/MenuInstaller.h"
#include "ui/StartInstaller.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace ScreensTest {

using namespace Gameplay;

ScreenFixture::ScreenFixture(int levelCount) {
    Engine::Time::Reset();
    Engine::Input::Reset();
    Engine::UiInput::Reset();
    // The random number keeps test processes that run side by side from sharing a profile.
    _dir = std::filesystem::temp_directory_path() /
           ("roach-screens-" + std::to_string(std::random_device{}()) + "-" + std::to_string(levelCount));
    std::filesystem::create_directories(_dir);
    for (int i = 1; i <= levelCount; ++i)
        _levels.levels.push_back(Game::LevelData{"Level " + std::to_string(i), "Level1", 2, {}});

    Social::SocialIdsConfig ids;
    _client = std::make_unique<Varnel::Social::LocalGameServices>(
        Social::LocalGameServicesSetup::ReadSettings(ids), _dir / "game-services.json");
    _prefsSafe = std::make_unique<Game::Services::PlayerPrefsSafe>(
        _preferences, "screens-test-device", Game::Services::PlayerPrefsSafeSecrets::FromSettings());
    _save = std::make_unique<Game::Services::SaveService>(*_prefsSafe);
    _social = std::make_unique<Social::GameSocialService>(*_client, levelCount, ids);

    // These names have to match the installer strings in the scene files.
    _installers.Register<Menu::MenuInstaller>("MenuInstaller");
    _installers.Register<Start::StartInstaller>("StartInstaller");

    // The container is given plain pointers. The objects behind the bindings down to
    // GameSocialService are members declared before _project, so they are destroyed after it.
    _project.Bind<Engine::IPreferences>().FromInstance(static_cast<Engine::IPreferences*>(&_preferences));
    _project.Bind<Tween::Manager>().FromInstance(&_tweens);
    _project.Bind<Di::ISceneManager>().FromInstance(static_cast<Di::ISceneManager*>(&_scenes));
    _project.Bind<Game::LevelsConfig>().FromInstance(&_levels);
    _project.Bind<Varnel::Social::ISocialPlatform>().FromInstance(
        static_cast<Varnel::Social::ISocialPlatform*>(_client.get()));
    _project.Bind<Game::Services::ISaveService>().FromInstance(
        static_cast<Game::Services::ISaveService*>(_save.get()));
    _project.Bind<Social::GameSocialService>().FromInstance(_social.get());

    _projectScene = std::make_unique<Engine::Scene>("Project");
    // Held until after InjectScene, so the services wake with their dependencies already in place.
    _projectScene->HoldAwake();
    Engine::GameObject& services = _projectScene->CreateGameObject("Project Services");
    _sound = &services.AddComponent<Common::SoundService>();
    _loader = &services.AddComponent<Common::SceneLoader>();
    _project.SetScene(_projectScene.get());
    // These two exist only once AddComponent has made them, so they are bound here, still ahead of
    // the injection that may ask for them.
    _project.Bind<Common::SoundService>().FromInstance(_sound);
    _project.Bind<Common::SceneLoader>().FromInstance(_loader);
    _project.InjectScene(*_projectScene);
    _projectScene->ReleaseAwake();
}

ScreenFixture::~ScreenFixture() {
    // No context exists if the test never opened a screen. Otherwise it is disposed while its
    // scene is still alive, and the project scene goes last because the screen uses its services.
    if (_context)
        _context->Dispose();
    _scene.reset();
    _context.reset();
    _projectScene.reset();
    Engine::Time::Reset();
    Engine::Input::Reset();
    Engine::UiInput::Reset();
    // The overload with an error code reports a failed removal instead of throwing, and an
    // exception leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

void ScreenFixture::OpenScene(const std::string& name, Di::ExtraBindings extra) {
    auto file = Engine::SceneFile::Load(std::filesystem::path(ROACH_SOURCE_DIR) / "content/scenes" /
                                        (name + ".json"));
    _scene = std::make_unique<Engine::Scene>(name);
    _scene->HoldAwake();
    file->Populate(*_scene);
    _context = std::make_unique<Di::SceneContext>(*_scene, &_project);
    if (extra)
        _context->SetExtraBindings(std::move(extra));
    // Filtered before they reach the context, so the content's own level list cannot take the
    // place of the one bound in the constructor.
    std::vector<std::string> installers;
    for (const std::string& installer : file->Installers())
        if (installer != "LevelsInstaller" && installer != "LevelsConfigInstaller")
            installers.push_back(installer);
    _context->AddInstallers(_installers, installers);
    _context->AddSceneInstallers();
    _context->Start();
}

void ScreenFixture::OpenPrefab(const std::string& name, Di::ExtraBindings bind) {
    auto prefab = Engine::Prefab::Named(name);
    _scene = std::make_unique<Engine::Scene>(name);
    _scene->HoldAwake();
    prefab->Instantiate(*_scene);
    _context = std::make_unique<Di::SceneContext>(*_scene, &_project);
    if (bind)
        _context->SetExtraBindings(std::move(bind));
    _context->AddSceneInstallers();
    _context->Start();
}

// One turn of the game loop. The project scene comes first in each phase, so the services are
// updated before the screen that uses them. Before a screen is opened, the project scene runs
// alone.
void ScreenFixture::Frame(float seconds) {
    std::vector<Engine::Scene*> scenes{_projectScene.get()};
    if (_scene)
        scenes.push_back(_scene.get());
    Engine::Time::BeginFrame(seconds);
    // Comes ahead of the updates, so a press is handled in the frame that sees it.
    Engine::UiInput::Process(scenes);
    for (Engine::Scene* s : scenes)
        s->StartPending();
    for (Engine::Scene* s : scenes)
        s->Update();
    _project.Tick();
    if (_context)
        _context->Tick();
    _client->Tick();
    for (Engine::Scene* s : scenes)
        s->RunRoutines(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    _tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    for (Engine::Scene* s : scenes)
        s->LateUpdate();
    if (_context)
        _context->LateTick();
    for (Engine::Scene* s : scenes)
        s->EndFrame();
    // Called at the end and not at the start: tests set the pointer before they call Frame, and a
    // new input frame at the top would age that press before UiInput has seen it.
    Engine::Input::BeginFrame();
}

void ScreenFixture::Seconds(float seconds) {
    // Rounds to the nearest frame, so 0.25 s gives 15 even if the division lands just below it.
    // Less than half a frame runs none.
    int frames = static_cast<int>(std::lround(seconds / FrameSeconds));
    for (int i = 0; i < frames; ++i)
        Frame();
}

// `done` is asked after each frame and not before the first, so a condition that already holds
// still costs one frame.
bool ScreenFixture::Until(const std::function<bool()>& done, float limitSeconds) {
    int frames = static_cast<int>(std::lround(limitSeconds / FrameSeconds));
    for (int i = 0; i < frames; ++i) {
        Frame();
        if (done())
            return true;
    }
    return false;
}

Engine::GameObject& ScreenFixture::Object(const std::string& name) {
    Engine::GameObject* go = _scene->Find(name);
    if (!go) {
        // Records the failure even if a caller catches the exception; the throw is needed because
        // there is no object to return.
        ADD_FAILURE() << "the screen has no object named '" << name << "'";
        throw std::runtime_error("missing object " + name);
    }
    return *go;
}

void ScreenFixture::Tap(const Engine::Button& button) {
    auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
    // A failed ASSERT leaves only this function, so the calling test goes on without the tap.
    ASSERT_NE(rect, nullptr) << button.gameObject().Name() << " has no rectangle to tap";
    Engine::Rect r = rect->ScreenRect();
    Engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Engine::Input::BeginFrame();
    Engine::Input::SetPointer(true, centre);
    Frame();
    // Released on the same point, since letting go elsewhere is not a tap. A tap thus takes two
    // frames, 1/30 s of game time.
    Engine::Input::SetPointer(false, centre);
    Frame();
}

// `n` must not exceed the fixture's level count, as entry i - 1 is read without a check. Zero
// saves nothing.
void ScreenFixture::CompleteLevels(int n) {
    for (int i = 1; i <= n; ++i) {
        _save->SaveLevelTimeProgress(_levels.levels[static_cast<std::size_t>(i - 1)].name, 9.5f + i);
        _save->IsTheLevelHighest(i);
    }
}

void ScreenFixture::Shoot(const std::string& name) {
    const char* dir = std::getenv("ROACH_SCREENS_DIR");
    if (!dir || !*dir)
        return;
    // Drawn by software into memory, so no window is needed. A failed surface leads to a null
    // device, so one assert covers both.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* device = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(device, nullptr) << SDL_GetError();
    {
        // The inner block ends both renderers before the SDL device they draw with is destroyed.
        Engine::Renderer renderer(device);
        Engine::UiRenderer ui(renderer);
        std::vector<Engine::Scene*> scenes{_projectScene.get(), _scene.get()};
        renderer.Render(scenes);
        ui.Draw(scenes);
        SDL_RenderPresent(device);
    }
    std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
    SDL_DestroyRenderer(device);
    SDL_FreeSurface(surface);
}

} // namespace ScreensTest
