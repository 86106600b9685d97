/*
 * Shows a house card in the given scene in place of a network advert. Readiness comes from the
 * override if one is set, else from a cached setting; Show does not check it, so asking IsReady
 * first is up to the caller. An open card blocks a second one until it is closed.
 */
#include "services/HouseAdvertProvider.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "services/HouseAdvertCard.h"

namespace Gameplay::Game::Services {

HouseAdvertProvider::HouseAdvertProvider(Engine::Scene* scene) : _scene(scene) {}

void HouseAdvertProvider::Initialize(const std::string& gameId) {
    _initialized = true;
    Engine::Log::Info("adverts: house adverts for game '" + gameId + "'");
}

bool HouseAdvertProvider::IsReady(const std::string&) const {
    if (_ready)
        return *_ready;
    // Asked every frame by the advert service's poll; the settings change only when replaced.
    if (_settingsRevision != Engine::Settings::Revision()) {
        // A missing setting counts as ready; only one that is present and false turns adverts off.
        _settingsReady = !Engine::Settings::Has("ads.ready") || Engine::Settings::Bool("ads.ready");
        _settingsRevision = Engine::Settings::Revision();
    }
    return _settingsReady;
}

bool HouseAdvertProvider::CardShowing() const {
    if (!_scene)
        return false;
    for (auto* card : _scene->FindObjectsOfType<HouseAdvertCard>(true))
        if (!card->Closed())
            return true;
    return false;
}

void HouseAdvertProvider::Show(const std::string& placementId) {
    // Counts each request, even when no scene is set, a card is already up or the prefab fails.
    ++_shown;
    if (!_scene || CardShowing())
        return;
    try {
        Engine::Prefab::Named(CardPrefab)->Instantiate(*_scene);
    } catch (const std::exception& e) {
        // The advert is lost, the game goes on.
        Engine::Log::Error("adverts: cannot show placement '" + placementId + "': " + e.what());
    }
}

} // namespace Gameplay::Game::Services
