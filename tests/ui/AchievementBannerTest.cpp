/*
 * Drives the achievement banner through the social client, the way the game does: progress is
 * reported, the client answers on a later frame, and a new unlock makes the banner show or queue.
 * The tests then step time by the banner's own constants and look at title, queue length and
 * opacity. Because the expected times are built from those constants, tuning them does not break
 * the tests by itself.
 */
#include "ScreenFixture.h"

#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "social/SocialIdsConfig.h"
#include "ui/AchievementBanner.h"

#include <gtest/gtest.h>

using namespace Gameplay;
using Common::AchievementBanner;
using ScreensTest::ScreenFixture;
using Social::SocialIdType;

namespace {

// Signs in before the banner opens, then runs a frame so that the sign-in is answered before a
// test reports anything.
struct BannerScreen {
    ScreenFixture screen;
    Social::SocialIdsConfig ids;
    BannerScreen() {
        screen.Client().Authenticate([](bool, const std::string&) {});
        screen.OpenPrefab("AchievementBanner", {});
        screen.Frame();
    }
    AchievementBanner& Banner() { return screen.Find<AchievementBanner>(); }
    void Report(SocialIdType type, double percent) {
        screen.Client().ReportProgress(ids.GetId(type), percent, [](bool) {});
    }
    float Alpha() { return Banner().group->Alpha(); }
};

} // namespace

TEST(AchievementBanner, UnlocksShowOneAfterAnotherFadingAndOnlyTheFirstTime) {
    BannerScreen s;
    s.Report(SocialIdType::AchievementDontJump, 100);
    s.Report(SocialIdType::AchievementSleepwalker, 40); // progress, not an unlock
    s.Report(SocialIdType::AchievementFatCockroach, 100);
    s.screen.Frame(); // the client answers on its next frame
    AchievementBanner& banner = s.Banner();
    ASSERT_TRUE(banner.IsShown());
    EXPECT_EQ(banner.Title(), "Don't Jump");
    EXPECT_EQ(banner.Hint(), "Win a certain level without a single jump");
    // Only Fat Cockroach waits: Don't Jump is already on screen and no longer counted, and 40
    // percent unlocks nothing.
    EXPECT_EQ(banner.Waiting(), 1u);
    EXPECT_LT(s.Alpha(), 0.5f) << "it fades in";
    EXPECT_FALSE(banner.group->BlocksRaycasts()) << "taps go through to the level";

    s.screen.Seconds(1);
    EXPECT_FLOAT_EQ(s.Alpha(), 1);
    // Reported again (rules fire at every win): already unlocked, so no second banner.
    s.Report(SocialIdType::AchievementDontJump, 100);
    s.screen.Frame();
    EXPECT_EQ(banner.Waiting(), 1u);

    // The first banner has already had a second, so one show time and one fade more carry it past
    // its end and into the next.
    s.screen.Seconds(AchievementBanner::ShowSeconds + AchievementBanner::FadeSeconds);
    EXPECT_EQ(banner.Title(), "Fat Cockroach") << "the next one follows";
    EXPECT_EQ(banner.Waiting(), 0u);

    // It runs on real time: a paused game does not hold it up.
    Engine::Time::SetTimeScale(0);
    // Covers the rest of the second banner, fades included, with room to spare.
    s.screen.Seconds(AchievementBanner::ShowSeconds + 3 * AchievementBanner::FadeSeconds);
    Engine::Time::SetTimeScale(1);
    EXPECT_FALSE(banner.IsShown());
    EXPECT_FLOAT_EQ(s.Alpha(), 0);
}

TEST(AchievementBanner, ABurstShowsEachForLessTime) {
    BannerScreen s;
    for (SocialIdType t : {SocialIdType::AchievementMuttonheaded, SocialIdType::AchievementSleepwalker,
                           SocialIdType::AchievementStrange, SocialIdType::AchievementCrazy})
        s.Report(t, 100);
    s.screen.Frame();
    // Four unlocks arrive together: one is shown and three wait.
    EXPECT_EQ(s.Banner().Waiting(), 3u);
    // Three banners at the shorter busy time, each with a fade in and a fade out, then 0.2 s into
    // the fourth. At the normal show time the title would still be an earlier one.
    s.screen.Seconds(3 * (AchievementBanner::BusyShowSeconds + 2 * AchievementBanner::FadeSeconds) + 0.2f);
    EXPECT_EQ(s.Banner().Title(), "Crazy");
}
