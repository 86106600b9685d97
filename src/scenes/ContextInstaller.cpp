/*
 * Fills the project's container with its long-lived services, so that other code can ask for them
 * by type. The sound service and the scene loader are components that already exist in the scene;
 * the rest are newly made. Factories resolve what they need from the same container, which forms
 * chains such as SaveService over PlayerPrefsSafe over IPreferences. A dependency therefore has to
 * be bound by the time a factory runs.
 */
#include "scenes/ContextInstaller.h"

#include "di/DiContainer.h"
#include "engine/DeviceId.h"
#include "engine/IPreferences.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "level/LevelsConfig.h"
#include "scenes/SceneLoader.h"
#include "services/AdsService.h"
#include "services/Analytic.h"
#include "services/HouseAdvertProvider.h"
#include "services/PlatformAnalyticService.h"
#include "services/PlayerPrefsSafe.h"
#include "services/SaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"
#include "social/LocalGameServicesSetup.h"
#include "social/SupportDevelopersAchievementChecker.h"

namespace Gameplay::Common {

using namespace Gameplay::Game::Services;

namespace {

/// A persistent object's component the project cannot run without.
template <class T> T& Required(Engine::Scene* scene, const char* what) {
    T* found = scene ? scene->FindObjectOfType<T>(true) : nullptr;
    // Throwing here stops the install with a message naming the absent object, instead of leaving
    // a null to fail at some later use. A null scene counts as not found.
    if (!found)
        throw std::logic_error(std::string("ContextInstaller: the project's objects (content/scenes.json, "
                                           "\"project\") have no ") +
                               what);
    return *found;
}

} // namespace

void ContextInstaller::InstallBindings(Di::DiContainer& container) {
    Engine::Scene* scene = container.GetScene();

    // The game-services client: a local profile in the data dir.
    std::shared_ptr<Varnel::Social::LocalGameServices> client =
        Social::LocalGameServicesSetup::Create(Social::SocialIdsConfig());
    // GameSocialService's factory below asks for this client as ISocialPlatform, so that interface
    // must stay in the list.
    container.BindInterfacesTo<Varnel::Social::LocalGameServices, Varnel::Social::ISocialPlatform>()
        .FromInstance(client);

    // Required returns a reference to a component on a scene object, and the container is given
    // its address; no second sound service is made.
    container.Bind<SoundService>().FromInstance(&Required<SoundService>(scene, "SoundService")).NonLazy();
    container.Bind<SceneLoader>().FromInstance(&Required<SceneLoader>(scene, "SceneLoader"));

    // A single instance, so whatever resolves it works on the same store; SaveService below is
    // built on it.
    container.Bind<PlayerPrefsSafe>()
        .FromFactory([](Di::DiContainer& c) {
            return std::make_shared<PlayerPrefsSafe>(c.Resolve<Engine::IPreferences>(),
                                                     Engine::DeviceId::Get(),
                                                     PlayerPrefsSafeSecrets::FromSettings());
        })
        .AsSingle();
    // Bound by interface only: users such as DeathServices take an ISaveService and never name the
    // class.
    container.Bind<ISaveService>()
        .FromFactory(
            [](Di::DiContainer& c) { return std::make_shared<SaveService>(c.Resolve<PlayerPrefsSafe>()); })
        .AsSingle();
    container.Bind<Varnel::Analytics::IAnalyticService>()
        .To<Varnel::Analytics::PlatformAnalyticService>()
        .AsSingle();
    container.Bind<Analytic>().AsSingle();
    container.Bind<Social::GameSocialService>()
        .FromFactory([](Di::DiContainer& c) {
            // The level count is read once, when the service is built, so the level list must be
            // complete by then; levels added later are not counted.
            auto count = static_cast<std::int32_t>(c.Resolve<Game::LevelsConfig>().levels.size());
            return std::make_shared<Social::GameSocialService>(c.Resolve<Varnel::Social::ISocialPlatform>(),
                                                               count);
        })
        .AsSingle();
    // The factory keeps the plain scene pointer and hands it to the advert provider, so the scene
    // must still exist when the factory runs.
    container.BindInterfacesTo<AdsService, IAdsService>()
        .FromFactory([scene](Di::DiContainer&) {
            // Has is asked first, so String is called just for a setting that exists; without one
            // the id is empty.
            std::string gameId =
                Engine::Settings::Has("ads.gameId") ? Engine::Settings::String("ads.gameId") : "";
            return std::make_shared<AdsService>(gameId, std::make_shared<HouseAdvertProvider>(scene));
        })
        .AsSingle();
    // Bound under its interfaces and also as itself, so it can be resolved either way.
    container.BindInterfacesAndSelfTo<Social::SupportDevelopersAchievementChecker>().AsSingle();
}

} // namespace Gameplay::Common
