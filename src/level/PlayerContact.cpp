/*
 * Finds the player view behind a contact by asking the collider's own object first, then the
 * object of the rigidbody it is attached to.
 */
#include "level/PlayerContact.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/IPlayerView.h"

namespace Gameplay::Game::View {

IPlayerView* PlayerViewOf(const Engine::Collider2D& other) {
    if (auto* view = other.gameObject().GetComponent<IPlayerView>())
        return view;
    const Engine::Rigidbody2D* body = other.AttachedRigidbody();
    return body ? body->gameObject().GetComponent<IPlayerView>() : nullptr;
}

IPlayerView* PlayerViewOf(const Engine::Collision2D& collision) {
    if (collision.collider)
        return PlayerViewOf(*collision.collider);
    // Without a collider only the collision's own object is asked, not its body.
    return collision.gameObject ? collision.gameObject->GetComponent<IPlayerView>() : nullptr;
}

} // namespace Gameplay::Game::View
