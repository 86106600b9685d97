/*
 * Turns pointer presses into selecting a crew member or sending the selected one to a point.
 * Construct activates the level's members and subscribes to the round's end; Start settles which
 * camera converts the pointer position. Update filters out presses that are not for the crew and
 * hands the rest to Tap, which either passes a member to Choose or moves the current one. Once
 * _roundEnded is set, Update and Choose do nothing, though Release still works.
 */
#include "level/CockroachContainer.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiInput.h"
#include "level/CockroachItem.h"
#include "level/internal/LayerField.h"

#include <algorithm>
#include <string>

namespace Gameplay::Game::View {

namespace {

/// The member a collider belongs to: on the collider's object, or on its body's.
CockroachItem* MemberOf(Engine::Collider2D& collider) {
    // The collider's own object is asked first, so a member found there wins over one on the body.
    if (auto* item = collider.gameObject().GetComponent<CockroachItem>())
        return item;
    Engine::Rigidbody2D* body = collider.AttachedRigidbody();
    return body ? body->gameObject().GetComponent<CockroachItem>() : nullptr;
}

} // namespace

void CockroachContainer::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &CockroachContainer::Construct);
}

void CockroachContainer::Construct(const LevelData& level, Di::SignalBus& signalBus) {
    const int laidOut = static_cast<int>(_cockroaches.size());
    // A negative count becomes 0. A level asking for 5 with 3 laid out logs the error and gets 3.
    int count = std::max(0, level.cockroachCount);
    if (count > laidOut) {
        Engine::Log::Error("Crew: level '" + level.name + "' asks for " + std::to_string(count) +
                           " cockroaches but its crew lays out " + std::to_string(laidOut) + "; all " +
                           std::to_string(laidOut) + " take part");
        count = laidOut;
    }
    // An empty slot still uses up one of the places, so fewer members than the count may be
    // activated.
    for (int i = 0; i < count; ++i)
        if (_cockroaches[static_cast<std::size_t>(i)])
            _cockroaches[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
    _roundEnd.Listen(signalBus, [this] { OnEndRound(); });
}

void CockroachContainer::OnEndRound() {
    _roundEnded = true;
    _roundEnd.Stop();
}

void CockroachContainer::OnDestroy() {
    _roundEnd.Stop();
}

// A camera set in the layout is kept. Otherwise the first member present gives the layer to look
// for, with this object's own layer as the fallback when the list holds none.
void CockroachContainer::Start() {
    if (_camera)
        return;
    int layer = gameObject().Layer();
    for (CockroachItem* item : _cockroaches)
        if (item) {
            layer = item->gameObject().Layer();
            break;
        }
    for (Engine::Camera* camera : gameObject().scene().FindObjectsOfType<Engine::Camera>())
        if (camera->Sees(layer) && !camera->gameObject().CompareTag("GamePlayCamera")) {
            _camera = camera;
            return;
        }
    Engine::Log::Error("Crew: '" + gameObject().Name() +
                       "' has no camera and the scene has none that draws "
                       "layer " +
                       std::to_string(layer) + "; taps are ignored");
}

void CockroachContainer::Update() {
    if (_roundEnded || !Engine::Input::PointerDown())
        return;
    // A tap that a button took (pause, restart, a panel) is not meant for the crew: it
    // would otherwise send the selected member to the pause button on resuming.
    if (Engine::UiInput::IsPointerOverUi() || !_camera)
        return;
    Tap(_camera->ScreenToWorldPoint(Engine::Input::PointerPosition()));
}

void CockroachContainer::Choose(CockroachItem* member) {
    if (_roundEnded || !member || member == _currentCock || !member->gameObject().ActiveInHierarchy())
        return;
    if (_currentCock) {
        // The old member is let go and ChangeCock raised before _currentCock changes, so a
        // subscriber calling Selected still gets the old member.
        _currentCock->Deselect();
        ChangeCock.Invoke();
    }
    _currentCock = member;
    _currentCock->Select();
}

void CockroachContainer::Release() {
    if (_currentCock)
        _currentCock->Deselect();
    _currentCock = nullptr;
}

void CockroachContainer::Tap(Engine::Vector2 world) {
    // The crew's own scene's world: a persistent scene stepped after it must not answer.
    auto* physics = gameObject().scene().FindFeature<Engine::PhysicsWorld>();
    // The buffer limits the answer to three colliders, so the nearest is chosen among those
    // written to it. Without a physics world nothing is found, and the tap counts as one on open
    // ground.
    const int found = physics ? physics->OverlapCircleNonAlloc(world, TapRadius, results.data(),
                                                               static_cast<int>(results.size()), _whatIsCock)
                              : 0;
    if (found > 0) {
        Engine::Collider2D* nearest = results[0];
        // Distance is measured to the object's position, not to the collider's edge or offset. On
        // a tie the earlier result stays, as only a strictly smaller distance replaces it.
        float best = Engine::Vector2::Distance(world, nearest->transform().Position());
        for (int i = 1; i < found; ++i) {
            float d = Engine::Vector2::Distance(world,
                                                results[static_cast<std::size_t>(i)]->transform().Position());
            if (d < best) {
                best = d;
                nearest = results[static_cast<std::size_t>(i)];
            }
        }
        CockroachItem* candidate = MemberOf(*nearest);
        // A collider on the crew's layers that belongs to no member swallows the tap: nobody is
        // selected and nobody moves.
        if (!candidate)
            return;
        // The tap ends here even when Choose refuses the candidate, so the selected member is not
        // sent towards another one. A tap on the selected member itself falls through and becomes
        // a move.
        if (candidate != _currentCock) {
            Choose(candidate);
            return;
        }
    }
    if (_currentCock)
        _currentCock->MoveTo(world);
}

ROACH_REGISTER_COMPONENT(CockroachContainer, [](CockroachContainer& c, Engine::FieldReader& r) {
    r.ComponentRef("camera", c._camera);
    c._whatIsCock = Internal::ReadLayers(r, "whatIsCock", c._whatIsCock);
    r.ComponentRefs("cockroaches", c._cockroaches);
});

} // namespace Gameplay::Game::View
