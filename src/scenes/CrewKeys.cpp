/*
 * Turns key presses into crew commands: Choose, Release, and MoveTo with a pad's position. One
 * table ties each pad to its key and its cap picture; Start walks it to draw the caps and Update
 * walks it to send the member, so the two agree. Inject settles `_enabled`, which both of them
 * test. Update handles selection before pads, so a member chosen in a frame can take a pad key
 * pressed in that same frame.
 */
#include "scenes/CrewKeys.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "level/CockroachButton.h"
#include "level/CockroachContainer.h"
#include "level/CockroachItem.h"
#include "simulation/CockroachInput.h"

#include <array>
#include <utility>

namespace Gameplay::Game {
namespace {

using Engine::Key;

// The size of this list also limits Update: a tenth active member has no key and is left out of
// Tab cycling too.
constexpr std::array<Key, 9> MemberKeys{Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                                        Key::Num6, Key::Num7, Key::Num8, Key::Num9};

// `pad` names a field of CockroachInput, not a button, so the table can be constant and is applied
// to whichever `input` is set.
struct PadKey {
    View::CockroachButton* Input::CockroachInput::*pad;
    Key key;
    const char* cap;
};

constexpr std::array<PadKey, 6> PadKeys{{
    {&Input::CockroachInput::_left, Key::Left, "keycap_left.svg"},
    {&Input::CockroachInput::_right, Key::Right, "keycap_right.svg"},
    {&Input::CockroachInput::_space, Key::Up, "keycap_up.svg"},
    {&Input::CockroachInput::_crouch, Key::Down, "keycap_down.svg"},
    {&Input::CockroachInput::_interact, Key::Q, "keycap_q.svg"},
    {&Input::CockroachInput::_strengthen, Key::E, "keycap_e.svg"},
}};

/// Where the cap sits on its pad: the top-right corner, world units of the pad's camera.
constexpr Engine::Vector2 CapOffset{0.48f, 0.44f};

} // namespace

void CrewKeys::Inject(Di::DiContainer& container) {
    if (!onlyWithPads)
        return;
    const auto* options = container.TryResolve<Engine::LaunchOptions>();
    // With `onlyWithPads` set, absent launch options count as off; otherwise `_enabled` keeps its
    // default, true.
    _enabled = options && options->pads;
}

void CrewKeys::Start() {
    if (_enabled)
        AddKeyCaps();
}

void CrewKeys::AddKeyCaps() {
    if (!input)
        return;
    for (const PadKey& k : PadKeys) {
        View::CockroachButton* pad = input->*k.pad;
        // Judged once, at Start; Update asks again at each key press, so a pad disabled later
        // keeps its cap but ignores its key.
        if (!pad || pad->IsDisabled())
            continue;
        // A child of the pad, so the cap moves with it.
        Engine::GameObject& cap = gameObject().scene().CreateGameObject("Key cap", &pad->transform());
        cap.SetLayer(pad->gameObject().Layer());
        cap.transform().SetLocalPosition(CapOffset);
        auto& sprite = cap.AddComponent<Engine::SpriteRenderer>();
        sprite.SetSprite(Engine::Sprite::Load(k.cap));
        sprite.SetSortingOrder(10); // over the pad and the crew standing on it
    }
}

void CrewKeys::Update() {
    // Paused, the arrows and Enter belong to the open panel (the settings), not the crew.
    if (!_enabled || Engine::Time::TimeScale() <= 0)
        return;
    // The search repeats each unpaused frame until a crew is found, then the pointer is kept.
    if (!crew)
        crew = gameObject().scene().FindObjectOfType<View::CockroachContainer>();
    if (!crew || crew->RoundEnded() || !Engine::Input::AnyKeyDown())
        return; // every answer below is to a key that went down this frame

    // The active members in layout order: key 1 is the first the level lets play.
    std::array<View::CockroachItem*, MemberKeys.size()> active{};
    std::size_t count = 0;
    // One past the last possible index means no active member is selected; it can never be below
    // `count`.
    std::size_t selected = MemberKeys.size();
    for (View::CockroachItem* member : crew->Cockroaches())
        if (member && member->gameObject().ActiveInHierarchy() && count < active.size()) {
            if (member == crew->Selected())
                selected = count;
            active[count++] = member;
        }
    // Inactive members take no number: if the second of three is inactive, key 2 chooses the
    // third.
    for (std::size_t i = 0; i < count; ++i)
        if (Engine::Input::GetKeyDown(MemberKeys[i]))
            crew->Choose(active[i]);
    // With three active, index 2 wraps to (2 + 1) % 3 = 0; with none selected, Tab takes the
    // first.
    if (count > 0 && Engine::Input::GetKeyDown(Key::Tab))
        crew->Choose(active[selected >= count ? 0 : (selected + 1) % count]);
    // Adding `count` before taking 1 away keeps the unsigned index from going below zero: with
    // three active, index 0 gives (0 + 3 - 1) % 3 = 2. With none selected, it takes the last.
    if (count > 0 && Engine::Input::GetKeyDown(Key::BackTab))
        crew->Choose(active[selected >= count ? count - 1 : (selected + count - 1) % count]);
    if (Engine::Input::GetKeyDown(Key::Backspace))
        crew->Release();

    // Asked again, because Choose or Release above may have changed the selection.
    View::CockroachItem* member = crew->Selected();
    if (!member || !input)
        return;
    // The loop does not stop at a match: two pad keys in one frame give two MoveTo calls, in table
    // order.
    for (const PadKey& k : PadKeys) {
        View::CockroachButton* pad = input->*k.pad;
        if (pad && !pad->IsDisabled() && Engine::Input::GetKeyDown(k.key))
            member->MoveTo(pad->transform().Position());
    }
}

ROACH_REGISTER_COMPONENT(CrewKeys, [](CrewKeys& k, Engine::FieldReader& r) {
    r.ComponentRef("input", k.input);
    r.ComponentRef("crew", k.crew);
    k.onlyWithPads = r.Bool("onlyWithPads", k.onlyWithPads);
});

} // namespace Gameplay::Game
