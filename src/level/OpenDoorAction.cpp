/*
 * Switches a door between two states, each made of a collider setting and a sprite, and works with
 * either component absent. Do and Undo choose their target from the laid-out starting state and
 * not from the current one, so repeating either leaves the door as it is.
 */
#include "level/OpenDoorAction.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteField.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay::Game::View {

void OpenDoorAction::Start() {
    if (_renderer) {
        _renderer->MaySwitchTo(_openDoor);
        _renderer->MaySwitchTo(_closeDoor);
    }
    // A door laid out closed gets no call here: its collider and sprite stay as the content set
    // them.
    if (_openAtStart)
        OpenDoor();
}

void OpenDoorAction::OpenDoor() {
    _open = true;
    if (_collider)
        _collider->SetEnabled(false);
    if (_renderer)
        _renderer->SetSprite(_openDoor);
}

void OpenDoorAction::CloseDoor() {
    _open = false;
    if (_collider)
        _collider->SetEnabled(true);
    if (_renderer)
        _renderer->SetSprite(_closeDoor);
}

void OpenDoorAction::Do() {
    if (_openAtStart)
        CloseDoor();
    else
        OpenDoor();
}

void OpenDoorAction::Undo() {
    if (_openAtStart)
        OpenDoor();
    else
        CloseDoor();
}

ROACH_REGISTER_COMPONENT(OpenDoorAction, [](OpenDoorAction& d, Engine::FieldReader& r) {
    r.ComponentRef("collider", d._collider);
    r.ComponentRef("renderer", d._renderer);
    d._closeDoor = Engine::ReadSprite(r, "closeDoor", d._closeDoor);
    d._openDoor = Engine::ReadSprite(r, "openDoor", d._openDoor);
    d._openAtStart = r.Bool("openAtStart", d._openAtStart);
});

} // namespace Gameplay::Game::View
