#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"

namespace Gameplay::Game::Services {
class IAdsService;
}

namespace Gameplay::Game::View {

/// An advert object in a level (a little TV): the hero touching it asks for an advert.
/// Its object follows the advert service's readiness reports, so outside a quiet period
/// it is visible exactly while an advert is ready; during one it keeps its last state.
class AdsView : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    /// The service is optional: without one the object stays as laid out and does nothing.
    void Construct(Services::IAdsService* adsService) { _adsService = adsService; }

    /// Listens to the readiness reports, then shows itself exactly when no advert is
    /// ready yet; the first report (the next frame) sets it right.
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

    void OnReady(bool show);

private:
    Services::IAdsService* _adsService = nullptr;
    int _ready = 0;
};

} // namespace Gameplay::Game::View
