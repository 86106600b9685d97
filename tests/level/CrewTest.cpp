/*
 * Tests the crew through CrewScene: how many members take part, which camera turns a tap into a
 * selection, how a member turns and arrives, and when its crawl is heard. CrewScene's constructor
 * already runs one frame, so a check made straight after it sees a started crew.
 */
#include "CrewKit.h"

#include "engine/Log.h"
#include "engine/MemoryPreferences.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "services/SoundService.h"

#include <gtest/gtest.h>

#include <cmath>

using CrewKit::CrewScene;
using Engine::Vector2;
using Gameplay::Game::View::CockroachItem;

TEST(Crew, TheLevelsCountDecidesWhichLaidOutMembersTakePart) {
    struct Case {
        int count;
        int active;
        bool error;
    };
    // The prefab holds four members. A count of 6 takes those four and logs one error, while -1
    // takes none and logs nothing.
    for (Case c :
         {Case{0, 0, false}, Case{2, 2, false}, Case{4, 4, false}, Case{6, 4, true}, Case{-1, 0, false}}) {
        SCOPED_TRACE(c.count);
        Engine::Log::SetQuiet(true);
        // The capture must exist before the scene, because the error is logged while the scene is
        // being built.
        Engine::Log::Capture log;
        CrewScene s(c.count);
        Engine::Log::SetQuiet(false);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.Member(i).gameObject().ActiveSelf(), i < c.active) << "member " << i;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "level 'Pantry' asks for 6 cockroaches"),
                  c.error ? 1 : 0);
    }
}

TEST(Crew, TheCrewFindsTheCameraThatDrawsIt) {
    CrewScene s(2);
    EXPECT_EQ(s.crew->TapCamera(), s.ui);
    s.Tap(s.Member(1).transform().Position());
    EXPECT_EQ(s.crew->Selected(), &s.Member(1));
}

TEST(Crew, SentOntoItsOwnPositionAMemberKeepsItsFacing) {
    CrewScene s(1);
    CockroachItem& m = s.Member(0);
    m.transform().SetRotation(30);
    // A move of no length still sets the member crawling; the next frame finds it at its goal and
    // ends the crawl.
    m.MoveTo(m.transform().Position());
    EXPECT_EQ(m.transform().Rotation(), 30) << "no direction, no turn (and no NaN)";
    EXPECT_TRUE(m.IsCrawling());
    s.Frame();
    EXPECT_FALSE(m.IsCrawling()) << "already there";

    m.MoveTo(m.transform().Position() + Vector2{-1, 0});
    EXPECT_NEAR(m.transform().Rotation(), 90, 1e-3f) << "facing left: up turned a quarter anticlockwise";
}

TEST(Crew, TheCrawlSoundPlaysWhileCrawlingWithSoundOnAndHoldsWhilePaused) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        CrewScene s(1);
        Engine::MemoryPreferences preferences;
        // Awake is held back so that the service has its preferences before it wakes.
        s.scene.HoldAwake();
        auto& sound = s.scene.CreateGameObject("Sound").AddComponent<Gameplay::Common::SoundService>();
        sound.Construct(preferences);
        s.scene.ReleaseAwake();
        sound.SoundEnabled = soundOn;
        CockroachItem& m = s.Member(0);
        // CrewScene binds no sound service, so the member is given this one by hand.
        m.Construct(&sound);
        auto* source = m.gameObject().GetComponent<Engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->Clip(), nullptr) << "the prefab names the crawl clip";

        m.MoveTo(m.transform().Position() + Vector2{0, 3});
        s.Frame();
        EXPECT_EQ(source->IsPlaying(), soundOn);
        Engine::Time::SetTimeScale(0);
        s.Frame();
        EXPECT_FALSE(source->IsPlaying()) << "a paused game hears no crawl";
        Engine::Time::SetTimeScale(1);
        s.Frame();
        EXPECT_EQ(source->IsPlaying(), soundOn) << "and hears it again on resuming";
        // The limit of 60 frames keeps a member that fails to arrive from hanging the test.
        for (int i = 0; i < 60 && m.IsCrawling(); ++i)
            s.Frame();
        s.Frame();
        // Paused is checked as well, since a held sound also reports that it is not playing.
        // Arrival must stop it, not hold it.
        EXPECT_FALSE(source->IsPlaying() || source->IsPaused()) << "arrived, it falls silent";
    }
}
