/*
 * Checks that a floor pad counts the bodies standing on it, and that a ClickCounter totals the
 * presses of several pads. The trigger callbacks are called by hand, so no physics step is
 * involved. An arrival raises the pad's count, swaps its two state objects, plays the press sound
 * and fires Clicked, which the counter turns into label text. PadScene supplies the sound service
 * and must outlive the pads' use of it, since they are given a plain pointer.
 */
#include "engine/GameObject.h"
#include "engine/MemoryPreferences.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Label.h"
#include "level/ClickCounter.h"
#include "level/CockroachButton.h"
#include "services/SoundService.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::View;
using Gameplay::Common::SoundEffect;

namespace {

struct PadScene {
    Engine::Scene scene{"pads"};
    Engine::MemoryPreferences preferences;
    // One second of sound, 22050 samples at 22050 per second, so it is still playing when a test
    // looks.
    std::shared_ptr<const Engine::AudioClip> press =
        Engine::AudioClip::FromSamples("press", std::vector<std::int16_t>(22050, 1000), 22050);
    Gameplay::Common::SoundService* sound = nullptr;
    Engine::AudioSource* effects = nullptr;

    PadScene() {
        // Awake is held back until the service has its sources, its sounds and its preferences.
        scene.HoldAwake();
        auto& go = scene.CreateGameObject("Sound");
        auto& bg = go.AddComponent<Engine::AudioSource>();
        effects = &go.AddComponent<Engine::AudioSource>();
        sound = &go.AddComponent<Gameplay::Common::SoundService>();
        sound->SetSources(&bg, effects);
        sound->sounds = {{SoundEffect::CockroachPressButton, press}};
        sound->Construct(preferences);
        scene.ReleaseAwake();
    }
    CockroachButton& Pad(const char* name) {
        auto& go = scene.CreateGameObject(name);
        auto& normal = scene.CreateGameObject("Up", &go.transform());
        auto& clicked = scene.CreateGameObject("Down", &go.transform());
        // The pad starts up, with only the normal state showing.
        clicked.SetActive(false);
        auto& pad = go.AddComponent<CockroachButton>();
        pad._normalState = &normal;
        pad._clickedState = &clicked;
        pad.Construct(sound);
        return pad;
    }
    Engine::Collider2D& Body(const char* name) {
        return scene.CreateGameObject(name).AddComponent<Engine::BoxCollider2D>();
    }
};

} // namespace

TEST(CockroachButton, StaysPressedUntilTheLastBodyLeaves) {
    PadScene s;
    CockroachButton& pad = s.Pad("Jump");
    Engine::Collider2D& a = s.Body("A");
    Engine::Collider2D& b = s.Body("B");
    int clicks = 0;
    pad.Clicked.Subscribe([&] { ++clicks; });

    pad.OnTriggerEnter2D(a);
    EXPECT_TRUE(pad.IsClicked());
    EXPECT_TRUE(pad._clickedState->ActiveSelf());
    EXPECT_FALSE(pad._normalState->ActiveSelf());
    EXPECT_EQ(s.effects->Clip(), s.press);
    EXPECT_TRUE(s.effects->IsPlaying());
    // Silenced here so that the next IsPlaying check can be met only by the second arrival.
    s.effects->Stop();

    pad.OnTriggerEnter2D(b);
    EXPECT_EQ(pad.CockroachCount(), 2);
    EXPECT_EQ(clicks, 2) << "every arrival counts as a click";
    EXPECT_TRUE(s.effects->IsPlaying()) << "and plays the press again";

    pad.OnTriggerExit2D(a);
    EXPECT_TRUE(pad.IsClicked()) << "one body is still on it";
    pad.OnTriggerExit2D(b);
    EXPECT_FALSE(pad.IsClicked());
    EXPECT_FALSE(pad._clickedState->ActiveSelf());
    EXPECT_TRUE(pad._normalState->ActiveSelf());

    pad.OnTriggerExit2D(b); // an end without a begin
    // The count stops at zero. If it fell to -1, the next arrival would bring it only to 0 and the
    // pad would stay up.
    EXPECT_EQ(pad.CockroachCount(), 0);
    pad.OnTriggerEnter2D(a);
    EXPECT_TRUE(pad.IsClicked()) << "one arrival presses it again";
}

TEST(CockroachButton, ADisabledPadIsHiddenAndIgnoresContacts) {
    PadScene s;
    CockroachButton& pad = s.Pad("Crouch");
    Engine::Collider2D& a = s.Body("A");
    int clicks = 0;
    pad.Clicked.Subscribe([&] { ++clicks; });
    pad.Disable();
    EXPECT_FALSE(pad.gameObject().ActiveSelf());
    // Called directly although the object is inactive, so the pad itself has to turn the contact
    // away.
    pad.OnTriggerEnter2D(a);
    EXPECT_FALSE(pad.IsClicked());
    EXPECT_EQ(pad.CockroachCount(), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(s.effects->IsPlaying());
}

TEST(ClickCounter, CountsThePressesOfItsPads) {
    PadScene s;
    CockroachButton& left = s.Pad("Left");
    CockroachButton& right = s.Pad("Right");
    auto& go = s.scene.CreateGameObject("Counter");
    auto& label = go.AddComponent<Engine::Label>();
    auto& counter = go.AddComponent<ClickCounter>();
    counter._label = &label;
    // The null entry stands for an unassigned slot, which the counter must skip.
    counter._buttons = {&left, &right, nullptr};
    // The buttons and the label have to be set before this, because starting is when the counter
    // hooks itself up to them.
    s.scene.StartPending();
    Engine::Collider2D& a = s.Body("A");
    left.OnTriggerEnter2D(a);
    right.OnTriggerEnter2D(a);
    // Body A never left the left pad, yet this counts: the total is of presses, not of different
    // bodies, so 2 + 1 = 3.
    left.OnTriggerEnter2D(a);
    EXPECT_EQ(counter.Count(), 3);
    EXPECT_EQ(label.Text(), "3");
    s.scene.Destroy(go);
    // Destruction is carried out at the end of the frame. The press that follows has no
    // expectation; it would call into a dead counter if the subscription were still there.
    s.scene.EndFrame();
    left.OnTriggerEnter2D(a); // the counter has let go of its pads
}
