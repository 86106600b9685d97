#pragma once

#include "services/AdvertProvider.h"

#include <functional>
#include <optional>

namespace Engine {
class Scene;
}

namespace Gameplay::Game::Services {

/// Adverts without a network: a house card for the game itself. An advert is ready
/// while the setting "ads.ready" says so (default true), or as a test tells it; showing
/// one puts the card (content/prefabs/AdvertCard.json, a HouseAdvertCard) over the game
/// in the project-wide scene, so it stays up across a scene reload. One card at a time.
class HouseAdvertProvider final : public IAdvertProvider {
public:
    static constexpr const char* CardPrefab = "AdvertCard";

    /// `scene` (may be null: then Show only counts) is where the card goes.
    explicit HouseAdvertProvider(Engine::Scene* scene);

    void Initialize(const std::string& gameId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    /// Overrides the setting (tests; nullopt goes back to it).
    void SetReady(std::optional<bool> ready) { _ready = ready; }
    int ShowCount() const { return _shown; }
    /// A card is on screen.
    bool CardShowing() const;

private:
    Engine::Scene* _scene;
    std::optional<bool> _ready;
    mutable unsigned _settingsRevision = 0;
    mutable bool _settingsReady = true;
    int _shown = 0;
    bool _initialized = false;
};

} // namespace Gameplay::Game::Services
