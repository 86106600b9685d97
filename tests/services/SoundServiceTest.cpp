/*
 * Drives a SoundService with two audio sources in a live scene and checks which source a request
 * reaches, when a switch mutes or pauses it, and when a source is left alone. The fixture opens
 * the audio device and makes one clip per effect, then Make builds the scene and wakes the
 * service, and the tests read the outcome from the sources. Clips are compared by pointer, so a
 * matching name is not enough. The last tests click a button, enter a trigger area and load the
 * service from prefab text.
 */
#include "services/SoundService.h"
#include "services/SoundArea.h"
#include "services/SoundButton.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/MemoryPreferences.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Gameplay::Common;
using Engine::AudioClip;
using Engine::AudioSource;

namespace {

// Single effects only: the Background and Effects masks are left out. The fixture makes its clips
// and its default sound list from this array, so an effect missing here has no clip in the tests
// and its bit is missing from the unions in the mask test.
const SoundEffect AllEffects[] = {SoundEffect::Death,
                                  SoundEffect::BackgroundMenu,
                                  SoundEffect::BackgroundGame,
                                  SoundEffect::Tarakan,
                                  SoundEffect::CockroachPressButton,
                                  SoundEffect::DeathFromFork,
                                  SoundEffect::DeathFromSaw,
                                  SoundEffect::Win,
                                  SoundEffect::DeathFromOven,
                                  SoundEffect::BackButtonClick,
                                  SoundEffect::LevelChooseButtonClick,
                                  SoundEffect::NextLevelButtonClick,
                                  SoundEffect::ArrowButtonClick,
                                  SoundEffect::RefreshButtonClick};

// 22050 * 3 samples at 22050 a second last three seconds, well past the longest wait in these
// tests, about a quarter of a second in all.
std::shared_ptr<const AudioClip> Clip(SoundEffect effect) {
    // Long enough to be still playing when a test looks.
    return AudioClip::FromSamples(std::string(ToString(effect)), std::vector<std::int16_t>(22050 * 3, 100),
                                  22050);
}

class SoundServiceTest : public ::testing::Test {
protected:
    // The device is opened before any scene exists, so the sources that Make adds find it there.
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        device.emplace();
        for (SoundEffect e : AllEffects)
            clips[e] = Clip(e);
    }
    // The scene goes first, while the device its sources play on is still open. This also has to
    // happen here and not in the destructor: prefs is declared after scene, so it would be
    // destroyed before the service that was constructed with it.
    void TearDown() override {
        scene.reset();
        device.reset();
        Engine::Log::SetQuiet(false);
    }

    /// The project object: two sources and the service, woken once its store is injected.
    SoundService& Make(std::vector<Sound> sounds = {}) {
        // An empty list stands for the full one, so a test cannot use Make to get a service
        // without sounds.
        if (sounds.empty())
            for (SoundEffect e : AllEffects)
                sounds.push_back({e, clips[e]});
        // Replaces the scene of an earlier Make, which leaves references and pointers from that
        // call dangling. The store is not part of the scene and keeps its entries.
        scene.emplace("Project");
        // Awake is held back until the sources, the sound list and the store are all set. Without
        // the hold the service would wake inside AddComponent with none of them.
        scene->HoldAwake();
        auto& go = scene->CreateGameObject("ProjectContext");
        bg = &go.AddComponent<AudioSource>();
        fx = &go.AddComponent<AudioSource>();
        service = &go.AddComponent<SoundService>();
        service->SetSources(bg, fx);
        service->sounds = std::move(sounds);
        service->Construct(prefs);
        scene->ReleaseAwake();
        return *service;
    }

    std::optional<Engine::AudioDevice> device;
    std::optional<Engine::Scene> scene;
    // Lives across calls of Make, so a test can store the switches before the service wakes.
    Engine::MemoryPreferences prefs;
    std::map<SoundEffect, std::shared_ptr<const AudioClip>> clips;
    // These three point into the scene that owns the components. They are null until Make runs,
    // and the prefab test, which fills the scene itself, never sets them.
    AudioSource* bg = nullptr;
    AudioSource* fx = nullptr;
    SoundService* service = nullptr;
};

} // namespace

// Each effect's bits are collected under the source it belongs to, and the two unions must equal
// the masks exactly. A bit too many in a mask fails as surely as one that is missing.
TEST(SoundEffect, MasksAreTheUnionsOfTheirSources) {
    std::int32_t background = 0, effects = 0;
    for (SoundEffect e : AllEffects) {
        // Spelled out by hand and not asked of SharesBits, because the masks are what is being
        // tested.
        bool onBackground = e == SoundEffect::Death || e == SoundEffect::BackgroundMenu ||
                            e == SoundEffect::BackgroundGame || e == SoundEffect::Win;
        (onBackground ? background : effects) |= static_cast<std::int32_t>(e);
        EXPECT_EQ(SoundEffectFromName(ToString(e)), e);
    }
    EXPECT_EQ(background, static_cast<std::int32_t>(SoundEffect::Background));
    EXPECT_EQ(effects, static_cast<std::int32_t>(SoundEffect::Effects));
    EXPECT_FALSE(SoundEffectFromName("Background")) << "masks are not playable names";
}

TEST_F(SoundServiceTest, EachEffectPlaysOnItsSource) {
    Make();
    for (SoundEffect e : AllEffects) {
        bool background = SharesBits(e, SoundEffect::Background);
        AudioSource* expected = background ? bg : fx;
        AudioSource* other = background ? fx : bg;
        // Taken anew for each effect, since the other source may hold a clip from an earlier
        // round, or none at all in the first.
        auto before = other->Clip();
        service->Play(e, 0.5f, false);
        EXPECT_EQ(expected->Clip(), clips[e]) << ToString(e);
        EXPECT_TRUE(expected->IsPlaying()) << ToString(e);
        EXPECT_FLOAT_EQ(expected->Volume(), 0.5f);
        EXPECT_EQ(other->Clip(), before) << ToString(e) << " left the other source alone";
    }
}

// Goes through all sixteen pairs of stored values. A switch is on when its entry is missing or 1;
// any other number tried, 2 as well as 0, reads as off. Pairing them also shows that neither
// switch is read from the other's entry.
TEST_F(SoundServiceTest, SwitchesAreReadOnceFromTheirIntegerEntries) {
    struct Case {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const auto& music : cases)
        for (const auto& sound : cases) {
            // The store outlives each service, so without this a missing entry would still hold
            // the value of the round before.
            prefs.DeleteAll();
            if (music.stored)
                prefs.SetInt(SoundService::MusicEnabledKey, *music.stored);
            if (sound.stored)
                prefs.SetInt(SoundService::SoundEnabledKey, *sound.stored);
            Make();
            EXPECT_EQ(service->MusicEnabled, music.on) << "music stored " << music.stored.value_or(-1);
            EXPECT_EQ(service->SoundEnabled, sound.on) << "sound stored " << sound.stored.value_or(-1);
        }
    // The last round stored 2 for sound, so the living service has it off; a 1 written behind its
    // back must not change that.
    prefs.SetInt(SoundService::SoundEnabledKey, 1);
    EXPECT_FALSE(service->SoundEnabled) << "the store is not read again";

    service->EnableSound(true);
    service->EnableMusic(false);
    // The keys are written out here instead of using the constants, so renaming an entry, which
    // would lose players' saved choices, fails the test.
    EXPECT_EQ(prefs.GetInt("SoundEnabled", -1), 1);
    EXPECT_EQ(prefs.GetInt("MusicEnabled", -1), 0);
    EXPECT_TRUE(service->SoundEnabled);
    EXPECT_FALSE(service->MusicEnabled);
}

TEST_F(SoundServiceTest, SoundOffSilencesEffectsButNotTheDeathJingle) {
    Make();
    service->Play(SoundEffect::Tarakan, 1, false);
    service->EnableSound(false);
    EXPECT_TRUE(fx->IsPlaying()) << "switching off does not stop what plays";
    // Stopped by hand, so that silence after the next two requests can only mean that they were
    // ignored.
    fx->Stop();
    service->Play(SoundEffect::BackButtonClick, 1, false);
    service->Play(SoundEffect::DeathFromSaw, 0.3f, false);
    EXPECT_FALSE(fx->IsPlaying());
    // A muted request does not even swap the clip: the source still holds the one from before the
    // switch.
    EXPECT_EQ(fx->Clip(), clips[SoundEffect::Tarakan]);
    // Death belongs to the background source, so the sound switch does not apply to it.
    service->Play(SoundEffect::Death, 0.04f, false);
    EXPECT_TRUE(bg->IsPlaying());
    EXPECT_EQ(bg->Clip(), clips[SoundEffect::Death]);
}

// With music off a request still sets clip and volume and leaves the source paused, so that
// switching music on has something to resume.
TEST_F(SoundServiceTest, MusicOffSetsMusicUpPausedAndSwitchingOnResumesIt) {
    prefs.SetInt(SoundService::MusicEnabledKey, 0);
    Make();
    service->Play(SoundEffect::BackgroundGame, 0.08f, true);
    EXPECT_EQ(bg->Clip(), clips[SoundEffect::BackgroundGame]);
    EXPECT_TRUE(bg->IsPaused());
    EXPECT_FLOAT_EQ(bg->Volume(), 0.08f);
    service->Play(SoundEffect::Win, 0.7f, false);
    EXPECT_TRUE(bg->IsPaused()) << "jingles follow the music switch";
    service->Play(SoundEffect::CockroachPressButton, 0.65f, false);
    EXPECT_TRUE(fx->IsPlaying()) << "effects follow the sound switch only";

    // The source holds the Win clip by now, so this request sets the game music up again, still
    // paused.
    service->Play(SoundEffect::BackgroundGame, 0.08f, true);
    service->EnableMusic(true);
    EXPECT_TRUE(bg->IsPlaying());
    // Lets the music advance far enough to tell a resume from a restart: the position must reach
    // 0.19 s, which allows 10 ms of slack, and a restarted clip would read close to zero.
    SDL_Delay(200);
    service->EnableMusic(false);
    EXPECT_TRUE(bg->IsPaused());
    float pausedAt = bg->Time();
    SDL_Delay(50);
    service->EnableMusic(true);
    EXPECT_TRUE(bg->IsPlaying());
    EXPECT_GE(bg->Time(), pausedAt) << "resumed where it was paused, not restarted";
    EXPECT_GE(pausedAt, 0.19f);
}

// A request is skipped when it asks for looping and the source already holds that clip. Whether
// the held clip loops does not matter: Death played once and then asked to loop keeps its old
// volume and stays unlooped. The same clip without looping starts over, so repeated jingles and
// effects are heard each time.
TEST_F(SoundServiceTest, OnlyTheSameLoopingRequestLeavesTheSourceAlone) {
    struct Request {
        SoundEffect effect;
        bool loop;
    };
    struct Case {
        const char* what;
        Request first, second;
        bool restarted;
    } cases[] = {
        {"menu music again (start -> menu)",
         {SoundEffect::BackgroundMenu, true},
         {SoundEffect::BackgroundMenu, true},
         false},
        {"same clip, not looping",
         {SoundEffect::BackgroundMenu, true},
         {SoundEffect::BackgroundMenu, false},
         true},
        {"a jingle again", {SoundEffect::Death, false}, {SoundEffect::Death, false}, true},
        {"its clip asked to loop while held", {SoundEffect::Death, false}, {SoundEffect::Death, true}, false},
        {"other music", {SoundEffect::BackgroundMenu, true}, {SoundEffect::BackgroundGame, true}, true},
        {"game music after the death jingle",
         {SoundEffect::Death, false},
         {SoundEffect::BackgroundGame, true},
         true},
        {"an effect again",
         {SoundEffect::CockroachPressButton, false},
         {SoundEffect::CockroachPressButton, false},
         true},
    };
    Make();
    for (const auto& c : cases) {
        service->Play(c.first.effect, 0.2f, c.first.loop);
        AudioSource* source = SharesBits(c.first.effect, SoundEffect::Background) ? bg : fx;
        source->Pause(); // a restart shows as playing again
        service->Play(c.second.effect, 0.9f, c.second.loop);
        EXPECT_EQ(source->IsPlaying(), c.restarted) << c.what;
        // The two requests differ in volume, so 0.2 shows that the second one touched nothing and
        // 0.9 that it was carried out in full.
        EXPECT_FLOAT_EQ(source->Volume(), c.restarted ? 0.9f : 0.2f) << c.what;
        EXPECT_EQ(source->Clip(), clips[c.second.effect]) << c.what;
        EXPECT_EQ(source->Loop(), c.restarted ? c.second.loop : c.first.loop) << c.what;
        // Keeps the cases apart: the first two both begin with looping menu music, and the second
        // would otherwise find that clip still held.
        source->Stop();
    }

    service->Play(SoundEffect::BackgroundMenu, 0.05f, true);
    service->Stop(SoundEffect::BackgroundMenu);
    service->Play(SoundEffect::BackgroundMenu, 0.05f, true);
    EXPECT_TRUE(bg->IsPlaying()) << "stopped music is started again by the next request";
}

TEST_F(SoundServiceTest, EffectsWithoutAClipAreSilentAndStopNothing) {
    // Gives three ways to have no clip: Death is listed with a null one, BackgroundGame is not
    // listed, and Background is a mask and no single effect. All three belong to the source that
    // is playing the menu music, so a careless Play or Stop would cut it off.
    Make({{SoundEffect::BackgroundMenu, clips[SoundEffect::BackgroundMenu]}, {SoundEffect::Death, nullptr}});
    service->Play(SoundEffect::BackgroundMenu, 0.05f, true);
    for (SoundEffect e : {SoundEffect::Death, SoundEffect::BackgroundGame, SoundEffect::Background}) {
        service->Play(e, 1, false);
        service->Stop(e);
        EXPECT_TRUE(bg->IsPlaying()) << ToString(e);
        EXPECT_EQ(bg->Clip(), clips[SoundEffect::BackgroundMenu]);
    }
    // Stop does work for the effect whose clip the source holds, so the music surviving the loop
    // was no accident.
    service->Stop(SoundEffect::BackgroundMenu);
    EXPECT_FALSE(bg->IsPlaying());
}

TEST_F(SoundServiceTest, ARepeatedEffectIsLoggedAndEndsTheList) {
    Engine::Log::Capture capture;
    // The repeated Win carries a different clip, which shows which of the two entries is used.
    Make({{SoundEffect::Win, clips[SoundEffect::Win]},
          {SoundEffect::Win, clips[SoundEffect::Death]},
          {SoundEffect::Tarakan, clips[SoundEffect::Tarakan]}});
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Win appears twice"));
    service->Play(SoundEffect::Win, 1, false);
    EXPECT_EQ(bg->Clip(), clips[SoundEffect::Win]) << "the first entry counts";
    service->Play(SoundEffect::Tarakan, 1, false);
    EXPECT_FALSE(fx->IsPlaying()) << "entries after the repeat are not used";
}

TEST_F(SoundServiceTest, SoundButtonPlaysOnClickUntilDestroyed) {
    Make();
    auto& go = scene->CreateGameObject("BackButton");
    auto& button = go.AddComponent<Engine::Button>();
    // The button's effect and service have to be set before it wakes, and the Button it listens to
    // is already on the object.
    scene->HoldAwake();
    auto& sound = go.AddComponent<SoundButton>();
    sound.SetEffect(SoundEffect::BackButtonClick);
    sound.Construct(*service);
    scene->ReleaseAwake();
    button.Click();
    EXPECT_EQ(fx->Clip(), clips[SoundEffect::BackButtonClick]);
    EXPECT_FLOAT_EQ(fx->Volume(), 1.0f);
    EXPECT_FALSE(fx->Loop());
    // Silenced first, so that a sound after the second click could only come from a handler left
    // behind by the destroyed component.
    fx->Stop();
    scene->Destroy(sound);
    scene->EndFrame();
    button.Click();
    EXPECT_FALSE(fx->IsPlaying());

    Engine::Log::Capture capture;
    // Awake is not held here, so the component wakes as it is added, finds no Button on its object
    // and logs the error.
    scene->CreateGameObject("Bare").AddComponent<SoundButton>();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "needs a Button"));
}

// The area plays a source of its own and asks the service only whether sound is on. The trigger is
// called directly, so no physics step is needed.
TEST_F(SoundServiceTest, SoundAreaStartsItsSourceOnEntryUnlessSilencedOrPlaying) {
    Make();
    auto& go = scene->CreateGameObject("Area");
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(clips[SoundEffect::Tarakan]);
    auto& area = go.AddComponent<SoundArea>();
    area.SetAudioSource(&source);
    area.Construct(*service);
    auto& visitor = scene->CreateGameObject("Visitor").AddComponent<Engine::BoxCollider2D>();

    service->EnableSound(false);
    area.OnTriggerEnter2D(visitor);
    EXPECT_FALSE(source.IsPlaying());
    service->EnableSound(true);
    area.OnTriggerEnter2D(visitor);
    EXPECT_TRUE(source.IsPlaying());
    // After 30 ms of play a restart would put the position back near zero, below the 25 ms asked
    // for.
    SDL_Delay(30);
    area.OnTriggerEnter2D(visitor);
    EXPECT_GE(source.Time(), 0.025f) << "a playing source is not restarted";
}

TEST_F(SoundServiceTest, ContentNamesEveryEffectsShippedClip) {
    // The sources are named by id and the clips by name, so this covers the content path that Make
    // bypasses by setting pointers itself.
    auto prefab = Engine::Prefab::Parse(R"({"version": 1, "root": {"name": "ProjectContext", "components": [
        {"type": "AudioSource", "id": "bg"}, {"type": "AudioSource", "id": "fx"},
        {"type": "SoundService", "bgSource": "bg", "effectsSource": "fx", "sounds": [
          {"soundEffect": "Death", "clip": "death"}, {"soundEffect": "BackgroundMenu", "clip": "background_menu"},
          {"soundEffect": "BackgroundGame", "clip": "background_game"}, {"soundEffect": "Tarakan", "clip": "tarakan"},
          {"soundEffect": "CockroachPressButton", "clip": "cockroach_press_button"},
          {"soundEffect": "DeathFromFork", "clip": "death_from_fork"}, {"soundEffect": "DeathFromSaw", "clip": "death_from_saw"},
          {"soundEffect": "Win", "clip": "win"}, {"soundEffect": "DeathFromOven", "clip": "death_from_oven"},
          {"soundEffect": "BackButtonClick", "clip": "back_button_click"},
          {"soundEffect": "LevelChooseButtonClick", "clip": "level_choose_button_click"},
          {"soundEffect": "NextLevelButtonClick", "clip": "next_level_button_click"},
          {"soundEffect": "ArrowButtonClick", "clip": "arrow_button_click"},
          {"soundEffect": "RefreshButtonClick", "clip": "refresh_button_click"}]}]}})",
                                        "project.json");
    scene.emplace("Project");
    scene->HoldAwake();
    auto& go = prefab->Instantiate(*scene);
    auto& s = *go.GetComponent<SoundService>();
    s.Construct(prefs);
    scene->ReleaseAwake();
    // One entry for each effect in AllEffects; a rejected entry would make the list shorter.
    ASSERT_EQ(s.sounds.size(), 14u);
    for (const Sound& sound : s.sounds) {
        ASSERT_NE(sound.clip, nullptr) << ToString(sound.soundEffect);
        EXPECT_GT(sound.clip->Length(), 0.02f) << sound.clip->Name();
    }
    s.Play(SoundEffect::Win, 0.7f, false);
    EXPECT_TRUE(s.BackgroundSource()->IsPlaying());
    EXPECT_NE(s.BackgroundSource(), s.EffectsSource());

    struct Bad {
        const char* entry;
        const char* error;
    } bads[] = {{R"({"soundEffect": "Bang", "clip": "win"})", "'Bang' is not a sound effect"},
                {R"({"soundEffect": "Win", "clip": "no_such_sound"})", "no_such_sound"}};
    for (const auto& bad : bads) {
        std::string text = std::string(R"({"version": 1, "root": {"name": "P", "components": [
            {"type": "SoundService", "sounds": [)") +
                           bad.entry + "]}]}}";
        // Has to exist before the prefab is parsed and instantiated, since it must see the errors
        // logged on the way. They have to name the file as well as the faulty value, so that a
        // content author can find the entry.
        Engine::Log::Capture capture;
        Engine::Scene other("Other");
        Engine::Prefab::Parse(text, "bad.json")->Instantiate(other);
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "bad.json")) << bad.entry;
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, bad.error)) << bad.entry;
    }
}
