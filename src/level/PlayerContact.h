#pragma once

namespace Engine {
class Collider2D;
struct Collision2D;
} // namespace Engine

namespace Gameplay::Game::View {

class IPlayerView;

/// The player view behind a contact: on the other collider's object, or on its body's
/// object when the collider sits on a child of the hero. Null for anything else.
IPlayerView* PlayerViewOf(const Engine::Collider2D& other);
IPlayerView* PlayerViewOf(const Engine::Collision2D& collision);

} // namespace Gameplay::Game::View
