/*
 * Checks the order in which a lever flips, announces itself, runs its actions and sounds, then two
 * of the actions a lever can drive. Interact goes one way when turning on (flip, announce, do,
 * sound) and another when turning off (undo, flip, announce). RecordingAction and the Switch
 * subscriber write to one shared journal, so the order between them can be compared as a single
 * list. Sounds are looked up in the mixer, which needs an open audio device. The door and colour
 * tests build small scenes of their own and call Do and Undo directly.
 */
#include "engine/GameObject.h"
#include "engine/MemoryPreferences.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/InteractableItemAction.h"
#include "level/OpenDoorAction.h"
#include "level/Switcher.h"
#include "level/SwitcherColorAction.h"
#include "services/SoundService.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Gameplay::Game::View;

namespace {

// Shared by every test in this file, so the LeverScene constructor empties it; otherwise entries
// of an earlier test would remain.
std::vector<std::string> journal;

// Records each call, with how many sounds were playing when it came.
class RecordingAction : public InteractableItemAction {
public:
    void Do() override { journal.push_back("Do " + gameObject().Name() + Playing()); }
    void Undo() override { journal.push_back("Undo " + gameObject().Name() + Playing()); }
    // With -1, Mix_Playing counts all playing channels. An action that ran after the sound had
    // begun would carry the suffix and no longer match the expected entry.
    static std::string Playing() { return Mix_Playing(-1) ? " (sounding)" : ""; }
};

std::shared_ptr<const Engine::AudioClip> Tone(const char* name) {
    return Engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(22050, 2000), 22050);
}

struct LeverScene {
    // Declared first, so it is opened before the scene and closed after the scene's audio sources
    // are gone.
    Engine::AudioDevice device;
    Engine::Scene scene{"lever"};
    Engine::MemoryPreferences preferences;
    Gameplay::Common::SoundService* sound = nullptr;
    Switcher* lever = nullptr;
    Engine::SpriteRenderer* art = nullptr;

    LeverScene() {
        journal.clear();
        // The lever must not wake before its sprites, clips and sound service are in place.
        scene.HoldAwake();
        auto& s = scene.CreateGameObject("Sound");
        sound = &s.AddComponent<Gameplay::Common::SoundService>();
        sound->Construct(preferences);
        auto& go = scene.CreateGameObject("Lever");
        lever = &go.AddComponent<Switcher>();
        art = &scene.CreateGameObject("Art", &go.transform()).AddComponent<Engine::SpriteRenderer>();
        auto& glow = scene.CreateGameObject("Glow", &go.transform()).AddComponent<Engine::SpriteRenderer>();
        lever->_sprite = art;
        lever->_glow = &glow;
        lever->_audioSource = &go.AddComponent<Engine::AudioSource>();
        lever->_turnOnClip = Tone("on");
        lever->_turnOffClip = Tone("off");
        lever->Construct(sound);
        scene.ReleaseAwake();
    }
    RecordingAction& Action(const char* name) {
        return scene.CreateGameObject(name).AddComponent<RecordingAction>();
    }
    /// The clip the lever's last sound plays, or "" when none sounds.
    std::string Sounding() {
        // Mix_AllocateChannels(-1) returns the number of channels without changing it.
        // Mix_GetChunk may still name a chunk that has finished, hence the Mix_Playing test as
        // well. The comparison is by pointer, so it relies on ChunkFor giving the same chunk for
        // the same clip.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == Engine::Internal::Mixer::ChunkFor(*lever->_turnOnClip))
                return "on";
            else if (Mix_Playing(ch) &&
                     Mix_GetChunk(ch) == Engine::Internal::Mixer::ChunkFor(*lever->_turnOffClip))
                return "off";
        return "";
    }
};

} // namespace

TEST(Switcher, OnDoesEveryActionThenSoundsOffUndoesThenFlipsBack) {
    LeverScene s;
    if (!s.device.Opened())
        GTEST_SKIP() << "no sound device, not even the dummy one";
    RecordingAction& a = s.Action("A");
    RecordingAction& b = s.Action("B");
    // The null slot in the middle must be passed over without ending the run, so B still gets its
    // turn.
    s.lever->_actions = {&a, nullptr, &b};
    // A is in both lists and therefore runs twice, first in its place and again after B.
    s.lever->_defaultActions = {&a};
    int switches = 0;
    s.lever->Switch.Subscribe([&] {
        ++switches;
        // Writing the scale into the entry shows that the art was already mirrored when the event
        // fired.
        journal.push_back("Switch, art y " +
                          std::to_string(static_cast<int>(s.art->transform().LocalScale().y)));
    });
    s.scene.StartPending();

    s.lever->Interact();
    EXPECT_TRUE(s.lever->IsOn());
    EXPECT_EQ(journal, (std::vector<std::string>{"Switch, art y -1", "Do A", "Do B", "Do A"}))
        << "mirrored and announced, then every action in order (a default action again at the end), sound "
           "last";
    EXPECT_EQ(s.Sounding(), "on");
    // The one-second "on" tone would otherwise still be playing, mark the Undo entries as sounding
    // and be found by Sounding() before the "off" tone.
    Mix_HaltChannel(-1);

    journal.clear();
    s.lever->Interact();
    EXPECT_FALSE(s.lever->IsOn());
    // The actions are undone before the flip is announced, the reverse of turning on; y is already
    // back at 1 by then.
    EXPECT_EQ(journal, (std::vector<std::string>{"Undo A", "Undo B", "Undo A", "Switch, art y 1"}));
    EXPECT_EQ(s.Sounding(), "off");
    EXPECT_EQ(switches, 2);
}

TEST(Switcher, SilentWithSoundOffAndSkipsActionsThatAreGone) {
    LeverScene s;
    RecordingAction& a = s.Action("A");
    RecordingAction& gone = s.Action("Gone");
    s.lever->_actions = {&gone, &a};
    s.scene.StartPending();
    // Destroyed only after the start, so the lever already holds the action in its list and must
    // notice at Interact that it is gone.
    s.scene.Destroy(gone.gameObject());
    s.scene.EndFrame();
    s.sound->EnableSound(false);
    s.lever->Interact();
    EXPECT_EQ(journal, (std::vector<std::string>{"Do A"}));
    // This holds with or without a sound device, so the test needs no skip.
    EXPECT_EQ(s.Sounding(), "");
    EXPECT_TRUE(s.lever->IsOn()) << "the lever still works silently";
}

TEST(Switcher, HighlightFollowsCanBeActivatedWithoutFlipping) {
    LeverScene s;
    s.lever->CanBeActivated(true);
    EXPECT_TRUE(s.lever->_glow->gameObject().ActiveSelf());
    s.lever->CanBeActivated(false);
    EXPECT_FALSE(s.lever->_glow->gameObject().ActiveSelf());
    EXPECT_FALSE(s.lever->IsOn());
}

TEST(OpenDoorAction, DoMovesTheDoorAwayFromItsStartAndUndoBringsItBack) {
    // Do means away from the laid-out state, not open: a door laid out open is closed by Do and
    // opened again by Undo.
    for (bool openAtStart : {false, true}) {
        SCOPED_TRACE(openAtStart ? "laid out open" : "laid out closed");
        Engine::Scene scene("door");
        auto& go = scene.CreateGameObject("Door");
        auto& door = go.AddComponent<OpenDoorAction>();
        door._collider = &go.AddComponent<Engine::BoxCollider2D>();
        door._renderer = &go.AddComponent<Engine::SpriteRenderer>();
        door._openAtStart = openAtStart;
        // The start applies _openAtStart to the collider, so the fields must be set before it.
        scene.StartPending();
        EXPECT_EQ(door.IsOpen(), openAtStart);
        // The collider is enabled exactly while the door is closed, here and after both calls
        // below.
        EXPECT_EQ(door._collider->Enabled(), !openAtStart);
        door.Do();
        EXPECT_EQ(door.IsOpen(), !openAtStart);
        EXPECT_EQ(door._collider->Enabled(), openAtStart);
        door.Undo();
        EXPECT_EQ(door.IsOpen(), openAtStart);
        EXPECT_EQ(door._collider->Enabled(), !openAtStart);
    }
}

TEST(SwitcherColorAction, ShowsDownWhileOnAndUpWhileOff) {
    Engine::Scene scene("colour");
    auto& go = scene.CreateGameObject("Lamp");
    auto& action = go.AddComponent<SwitcherColorAction>();
    action._spriteRenderer = &go.AddComponent<Engine::SpriteRenderer>();
    action._up = Engine::Color{1, 0, 0, 1};
    action._down = Engine::Color{0, 1, 0, 1};
    // Neither _up nor _down is applied on its own; the sprite keeps its white until the first
    // call.
    EXPECT_EQ(action._spriteRenderer->GetColor(), Engine::Color::White())
        << "laid-out colour before any flip";
    action.Do();
    EXPECT_EQ(action._spriteRenderer->GetColor(), action._down);
    action.Undo();
    // Undo sets _up rather than restoring the white from before Do.
    EXPECT_EQ(action._spriteRenderer->GetColor(), action._up);
}
