/*
 * Plays the start screen frame by frame and checks the blinking button, the burst of pooled
 * objects after a tap and the one menu request that follows. Durations are counted in fixture
 * frames of 1/60 s, so time limits allow a frame or two of slack. The scene change is only
 * recorded, so the start scene stays up after the request and a test can watch the objects go back
 * to the pool.
 */
#include "ScreenFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/AnimatedButton.h"
#include "ui/StartButton.h"
#include "ui/Tarak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Gameplay;
using ScreensTest::ScreenFixture;
using Start::Tarak;

namespace {

struct StartScreen {
    ScreenFixture screen;
    StartScreen() {
        screen.OpenScene("Start");
        screen.Frame();
    }
    Engine::Button& Button() { return *screen.Find<Start::StartButton>()._start; }
    // The search takes in inactive objects too, and ActiveSelf then picks those that are out of
    // the pool. Made counts both kinds, so it shows the size of the pool.
    std::vector<Tarak*> Running() {
        std::vector<Tarak*> out;
        for (Tarak* t : screen.Scene().FindObjectsOfType<Tarak>(true))
            if (t->gameObject().ActiveSelf())
                out.push_back(t);
        return out;
    }
    std::size_t Made() { return screen.Scene().FindObjectsOfType<Tarak>(true).size(); }
};

} // namespace

TEST(StartScreen, NothingHappensBeforeTheFirstTapButTheButtonBlinks) {
    StartScreen start;
    EXPECT_EQ(start.Made(), 30u) << "the pool waits, full and hidden";
    Engine::Image* image = start.Button().TargetGraphic();
    std::set<std::string> pictures;
    // Five seconds of frames. The set keeps each picture name once, so a size of two means that
    // both were shown and no third one was.
    for (int i = 0; i < 60 * 5; ++i) {
        start.screen.Frame();
        pictures.insert(image->GetSprite().Name());
        ASSERT_TRUE(start.Running().empty());
    }
    EXPECT_TRUE(start.screen.Scenes().requests.empty());
    EXPECT_EQ(pictures.size(), 2u) << "normal and blink pictures alternate";
    start.screen.Shoot("start-before-tap");
}

TEST(StartScreen, OneTapBurstsThirtyCockroachesThenOpensTheMenu) {
    StartScreen start;
    Engine::Vector2 origin = start.screen.Find<Start::StartButton>().SpawnPosition();
    start.screen.Tap(start.Button());
    float sinceTap = 0, lastSpawn = 0;
    std::size_t seen = 0;
    std::set<int> angles;
    // The time limit makes a missing request fail the checks below instead of looping forever.
    while (start.screen.Scenes().requests.empty() && sinceTap < 2) {
        start.screen.Frame();
        sinceTap += ScreenFixture::FrameSeconds;
        auto running = start.Running();
        // Only a new maximum moves lastSpawn, so it ends as the time when the last object came
        // out.
        if (running.size() > seen) {
            lastSpawn = sinceTap;
            seen = running.size();
        }
        // Frame 9 is at 0.15 s and its neighbours are 0.017 s away, so the tolerance picks exactly
        // one frame.
        if (std::abs(sinceTap - 0.15f) < 0.01f)
            start.screen.Shoot("start-during-burst");
    }
    EXPECT_EQ(seen, 30u);
    EXPECT_LE(lastSpawn, 0.3f + 2 * ScreenFixture::FrameSeconds);
    ASSERT_EQ(start.screen.Scenes().requests.size(), 1u);
    EXPECT_EQ(start.screen.Scenes().requests[0].scene, Common::Level::Menu);
    // The level is present and 0; a request without a level would not compare equal.
    EXPECT_EQ(start.screen.Scenes().requests[0].level, 0);
    EXPECT_NEAR(sinceTap - lastSpawn, 0.3f, 2 * ScreenFixture::FrameSeconds)
        << "the menu 0.3 s after the last";

    for (Tarak* t : start.Running()) {
        angles.insert(static_cast<int>(std::lround(t->transform().LocalRotation())));
        EXPECT_GE(t->speed, 30);
        EXPECT_LE(t->speed, 40);
        float s = t->transform().LocalScale().x;
        EXPECT_GE(s, 0.7f);
        EXPECT_LE(s, 1.5f);
        // It ran away from the button along its own up axis.
        Engine::Vector2 d = t->transform().Position() - origin;
        Engine::Vector2 right = t->transform().Right();
        // Right turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        Engine::Vector2 up{-right.y, right.x};
        // Above 0.9 of the length means within about 26 degrees of up. An object that has not
        // moved fails too, as 0 is not greater than 0.
        EXPECT_GT(Engine::Vector2::Dot(d, up), 0.9f * d.Length());
    }
    // Thirty steps of 12 degrees make a full turn, the last at 29 × 12 = 348. Rounding to whole
    // degrees lets equal directions fall together in the set and lower the count.
    EXPECT_EQ(angles.size(), 30u);
    EXPECT_EQ(*angles.begin(), 0);
    EXPECT_EQ(*angles.rbegin(), 348);

    // Two seconds of its own running later each one is back in the pool.
    start.screen.Seconds(2.0f);
    EXPECT_TRUE(start.Running().empty());
    EXPECT_EQ(start.Made(), 30u);
}

TEST(StartScreen, ASecondTapStartsASecondBurstButOnlyOneMenuRequest) {
    StartScreen start;
    start.screen.Tap(start.Button());
    // Short of the 0.3 s that a burst lasts, so the second tap comes while objects of the first
    // are still out and the 30 in the pool cannot serve both.
    start.screen.Seconds(0.1f);
    start.screen.Tap(start.Button());
    start.screen.Seconds(1.0f);
    EXPECT_GT(start.Made(), 30u) << "the pool grows for the second burst";
    EXPECT_EQ(start.screen.Scenes().requests.size(), 1u) << "the loader drops the second request";
}

TEST(StartScreen, HoldingTheButtonFreezesItOnThePressedPicture) {
    StartScreen start;
    auto& animated = start.screen.Find<Start::AnimatedButton>();
    Engine::Button& button = start.Button();
    Engine::Image* image = button.TargetGraphic();
    auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
    Engine::Rect r = rect->ScreenRect();
    Engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // The pointer is set by hand because Tap would also release it.
    Engine::Input::SetPointer(true, centre);
    start.screen.Frame();
    for (int i = 0; i < 60; ++i) {
        start.screen.Frame();
        ASSERT_TRUE(image->GetSprite() == animated._pressed);
    }
    EXPECT_FALSE(animated.IsBlinking());
    Engine::Input::SetPointer(false, {5, 5}); // let go away from it: no burst
    start.screen.Frame();
    EXPECT_TRUE(animated.IsBlinking());
    // Half a second gives the blink time to take over again. Either of its pictures will do; only
    // the pressed one is ruled out.
    start.screen.Seconds(0.5f);
    EXPECT_FALSE(image->GetSprite() == animated._pressed);
    EXPECT_TRUE(start.Running().empty());
}
