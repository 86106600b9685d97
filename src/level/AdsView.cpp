/*
 * Shows or hides an object as the advert service reports readiness, and asks for an advert on
 * contact with the player. Start subscribes and OnDestroy unsubscribes, with the id in _ready
 * linking the two.
 */
#include "level/AdsView.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "level/PlayerContact.h"
#include "services/IAdsService.h"

namespace Gameplay::Game::View {

void AdsView::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &AdsView::Construct);
}

void AdsView::Start() {
    if (!_adsService)
        return;
    // Zero means not subscribed, so a repeated Start adds no second handler.
    if (_ready == 0) {
        // The service outlives the level: the handler checks that the view still exists.
        Engine::Ref<AdsView> self(this);
        _ready = _adsService->AddReady([self](bool show) {
            if (AdsView* view = self.Get())
                view->OnReady(show);
        });
    }
    // This may switch the object off; the handler registered above can still switch it on again.
    gameObject().SetActive(!_adsService->IsReady());
}

void AdsView::OnReady(bool show) {
    if (gameObject().IsDestroyPending())
        return;
    gameObject().SetActive(show);
}

void AdsView::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (_adsService && PlayerViewOf(other))
        _adsService->Show();
}

void AdsView::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (_adsService && PlayerViewOf(collision))
        _adsService->Show();
}

void AdsView::OnDestroy() {
    if (_adsService && _ready != 0)
        _adsService->RemoveReady(_ready);
    _ready = 0;
}

ROACH_REGISTER_COMPONENT(AdsView);

} // namespace Gameplay::Game::View
