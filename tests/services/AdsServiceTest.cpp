/*
 * Tests when adverts may be shown and what the house advert card does to the game's time. The
 * AdsService tests tick the service by hand over a provider without a scene, and read the order of
 * its events from a list. The HouseAdvert tests use the provider itself, most with a scene whose
 * frames they step one by one. Time is global there, so those tests reset it before they start.
 */
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "services/AdsService.h"
#include "services/HouseAdvertCard.h"
#include "services/HouseAdvertProvider.h"

#include <gtest/gtest.h>

using Gameplay::Game::Services::AdsService;
using Gameplay::Game::Services::HouseAdvertCard;
using Gameplay::Game::Services::HouseAdvertProvider;

namespace {

struct AdsFixture {
    std::shared_ptr<HouseAdvertProvider> provider = std::make_shared<HouseAdvertProvider>(nullptr);
    AdsService ads{"game", provider};
    std::vector<std::string> events;
    AdsFixture() {
        ads.Initialize();
        // Both handlers write to one list, so the order between the two kinds of event can be
        // checked. They capture this, so a fixture must stay where it was built.
        ads.AddReady([this](bool r) { events.push_back(r ? "ready" : "not ready"); });
        ads.AddShown([this] { events.push_back("shown"); });
    }
};

} // namespace

TEST(AdsService, ReadyEveryFrameWhileNotQuiet) {
    AdsFixture f;
    for (int i = 0; i < 3; ++i)
        f.ads.Tick(1 / 60.0f);
    EXPECT_EQ(f.events, (std::vector<std::string>{"ready", "ready", "ready"}));
    f.provider->SetReady(false);
    f.ads.Tick(1 / 60.0f);
    EXPECT_EQ(f.events.back(), "not ready");
}

TEST(AdsService, ShowRaisesOnceThenStaysQuietFor300SecondsOfScaledTime) {
    AdsFixture f;
    f.ads.Show();
    // "not ready" comes before "shown": listeners learn that adverts are off before they hear that
    // one was shown.
    EXPECT_EQ(f.events, (std::vector<std::string>{"not ready", "shown"}));
    EXPECT_EQ(f.provider->ShowCount(), 1);
    f.events.clear();
    f.ads.Tick(0); // a paused frame does not shorten the quiet period
    // 299 ticks of one second leave one of the 300 to go, so the list must still be empty.
    for (int i = 0; i < 299; ++i)
        f.ads.Tick(1);
    EXPECT_TRUE(f.events.empty());
    // Two ticks, because the one that uses up the last second need not announce readiness itself;
    // only the latest event is checked.
    f.ads.Tick(1);
    f.ads.Tick(1);
    EXPECT_FALSE(f.events.empty());
    EXPECT_EQ(f.events.back(), "ready");
}

TEST(AdsService, ShowWithoutAReadyAdvertDoesNothing) {
    AdsFixture f;
    f.provider->SetReady(false);
    f.ads.Show();
    EXPECT_TRUE(f.events.empty());
    // A Show that fails must not start the quiet period, or the next ready advert would be held
    // back.
    EXPECT_EQ(f.ads.QuietSeconds(), 0);
    EXPECT_EQ(f.provider->ShowCount(), 0);
}

TEST(HouseAdvert, ReadinessFollowsTheSettingUnlessTold) {
    HouseAdvertProvider p(nullptr);
    EXPECT_TRUE(p.IsReady("video")) << "ads.ready is true in the shipped settings";
    p.SetReady(false);
    EXPECT_FALSE(p.IsReady("video"));
    // An empty value takes the override away, so the answer comes from the settings again.
    p.SetReady(std::nullopt);
    EXPECT_TRUE(p.IsReady("video"));
}

TEST(HouseAdvert, TheCardPausesClosesAfterFiveSecondsAndRestoresTheScaleItFound) {
    // Starting from scale 0 covers a game that was already paused: closing the card must leave it
    // paused, not set it running.
    for (float found : {1.0f, 0.0f}) {
        SCOPED_TRACE(found);
        Engine::Time::Reset();
        Engine::Time::SetTimeScale(found);
        Engine::Scene scene("Project");
        HouseAdvertProvider p(&scene);
        p.Show("video");
        ASSERT_TRUE(p.CardShowing());
        p.Show("video"); // one card at a time
        EXPECT_EQ(scene.FindObjectsOfType<HouseAdvertCard>(true).size(), 1u);
        EXPECT_EQ(Engine::Time::TimeScale(), 0);
        // 299 frames of 1/60 s make about 4.98 s, and the one after the loop reaches 5 s. The
        // scale is 0 throughout, so the card has to count unscaled time.
        for (int frame = 0; frame < 299; ++frame) {
            Engine::Time::BeginFrame(1 / 60.0f);
            scene.StartPending();
            scene.Update();
            scene.EndFrame();
        }
        EXPECT_TRUE(p.CardShowing()) << "still up just before 5 s";
        EXPECT_EQ(Engine::Time::TimeScale(), 0);
        Engine::Time::BeginFrame(1 / 60.0f);
        scene.Update();
        scene.EndFrame();
        EXPECT_FALSE(p.CardShowing());
        EXPECT_EQ(Engine::Time::TimeScale(), found);
    }
    // Time is global, so the scale of the last round must not carry over into other tests.
    Engine::Time::Reset();
}

TEST(HouseAdvert, TheCloseButtonClosesAtOnce) {
    Engine::Time::Reset();
    Engine::Scene scene("Project");
    HouseAdvertProvider p(&scene);
    p.Show("video");
    auto* card = scene.FindObjectOfType<HouseAdvertCard>(true);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->_closeButton, nullptr);
    // Lets the card start before its button is clicked, as it would in a running game.
    scene.StartPending();
    card->_closeButton->Click();
    EXPECT_TRUE(card->Closed());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    // The click closes the card and restores the scale at once; the provider is asked only after
    // the frame has ended.
    scene.EndFrame();
    EXPECT_FALSE(p.CardShowing());
}
