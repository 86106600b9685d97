/*
 * Pins down how a time becomes coloured text, how a countdown raises its end event, and how the
 * stopwatch gathers time. Timer and TimeService advance only by the seconds passed to Tick, so
 * nothing here waits on a real clock. The stopwatch's text must match what TimeUtils gives for the
 * same time.
 */
#include "services/Timer.h"
#include "services/TimeService.h"
#include "services/TimeUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Gameplay::Common::Timer;
using Gameplay::Common::TimeUtils;
using Gameplay::Game::Services::TimeService;

namespace {

// Null hours leave out the whole hours piece with its colon, as for times under an hour.
std::string Expected(const char* hours, const char* minutes, const char* seconds, const char* hundredths) {
    std::string s = "<mspace=0.42em>";
    if (hours)
        s += std::string("<color=#ffa500ff>") + hours + "</color>:";
    s += std::string("<color=#008000ff>") + minutes + "</color>:";
    s += std::string("<color=#0000ffff>") + seconds + "</color>:";
    s += std::string("<color=#ff0000ff>") + hundredths + "</color>";
    return s + "</mspace>";
}

// 75.5 splits into 1 minute, 15 seconds and 50 hundredths. The float nearest to 3599.99 lies just
// below it, at about 3599.98999, and must still show 99 hundredths.
TEST(TimeUtils, FormatsTruncatedPiecesInTheirColours) {
    struct Case {
        float time;
        std::string text;
    } cases[] = {
        {75.5f, Expected(nullptr, "01", "15", "50")},    {0.0f, Expected(nullptr, "00", "00", "00")},
        {3725.25f, Expected("01", "02", "05", "25")},    // 1 h 2 min 5.25 s
        {59.999f, Expected(nullptr, "00", "59", "99")},  // truncated, not rounded up to a minute
        {3599.99f, Expected(nullptr, "59", "59", "99")}, // no hours piece below a full hour
        {36000.0f, Expected("10", "00", "00", "00")},    {600.0f, Expected(nullptr, "10", "00", "00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtils::GetTime(c.time), c.text) << c.time;
}

// A negative time carries its sign in each piece that is not zero. For huge values and NaN only
// some text is required, because converting such a float straight to an integer is undefined in
// C++.
TEST(TimeUtils, OutOfRangeTimesStillFormat) {
    EXPECT_EQ(TimeUtils::GetTime(-1.5f), Expected(nullptr, "00", "-01", "-50"));
    EXPECT_FALSE(TimeUtils::GetTime(1e30f).empty());
    EXPECT_FALSE(TimeUtils::GetTime(std::nanf("")).empty());
}

TEST(Timer, RaisesOnEveryTickOnceRunOut) {
    Timer timer(0);
    int ends = 0;
    timer.OnTimerEnd.Add([&] { ++ends; });
    for (int i = 0; i < 3; ++i)
        timer.Tick(0.016f);
    EXPECT_EQ(ends, 3);
    // 1 - 0.5 leaves 0.5 and raises nothing; the next half second reaches zero and raises the
    // fourth end.
    timer.RemainingSeconds = 1; // re-armed by its owner
    timer.Tick(0.5f);
    EXPECT_EQ(ends, 3);
    timer.Tick(0.5f);
    EXPECT_EQ(ends, 4);
}

// The third tick would take 0.2 to -0.2, but handlers must already see exactly zero. A value left
// below zero would count as switched off.
TEST(Timer, CountsDownToZeroAndRaisesOnTheTickThatEndsIt) {
    Timer timer(1);
    std::vector<float> remainingAtEnd;
    timer.OnTimerEnd.Add([&] { remainingAtEnd.push_back(timer.RemainingSeconds); });
    timer.Tick(0.4f);
    timer.Tick(0.4f);
    EXPECT_TRUE(remainingAtEnd.empty());
    timer.Tick(0.4f);
    EXPECT_EQ(remainingAtEnd, std::vector<float>{0.0f});
    EXPECT_EQ(timer.RemainingSeconds, 0.0f);
}

TEST(Timer, ANegativeValueSwitchesItOff) {
    Timer timer(0);
    int ends = 0;
    timer.OnTimerEnd.Add([&] { ++ends; });
    timer.RemainingSeconds = -1;
    for (int i = 0; i < 5; ++i)
        timer.Tick(0.1f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(timer.RemainingSeconds, -1.0f);
}

// The first handler removes itself and adds another in the middle of a raise. The removed one must
// not upset the handler after it, and the new one waits for the next raise.
TEST(Timer, HandlersMayChangeTheSubscribersOrDestroyTheTimer) {
    auto timer = std::make_unique<Timer>(0);
    std::vector<std::string> calls;
    Timer::Event::Id once = 0;
    once = timer->OnTimerEnd.Add([&] {
        calls.push_back("once");
        timer->OnTimerEnd.Remove(once);
        timer->OnTimerEnd.Add([&] { calls.push_back("added"); });
    });
    timer->OnTimerEnd.Add([&] { calls.push_back("always"); });
    timer->Tick(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always"}))
        << "a raise uses the handlers it started with";
    calls.clear();
    timer->Tick(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"always", "added"}));

    // Added last, so the other handlers have run by the time the timer, and the event being
    // raised, are destroyed.
    timer->OnTimerEnd.Add([&] { timer.reset(); });
    timer->Tick(0); // must not touch the destroyed timer (the sanitizers watch)
    EXPECT_EQ(timer, nullptr);
}

// Only 60 + 15.5 counts: ticks before the start and after the stop are ignored. Stopping keeps the
// reading for display, and the next start clears it.
TEST(TimeService, RunsOnlyBetweenStartAndStop) {
    TimeService stopwatch;
    for (int i = 0; i < 10; ++i)
        stopwatch.Tick(1);
    EXPECT_EQ(stopwatch.Timer(), 0.0f) << "never started";

    stopwatch.Start();
    stopwatch.Tick(60);
    stopwatch.Tick(15.5f);
    stopwatch.Stop();
    stopwatch.Tick(100);
    EXPECT_EQ(stopwatch.Timer(), 75.5f);
    EXPECT_EQ(stopwatch.ToString(), TimeUtils::GetTime(75.5f));
    stopwatch.Start();
    EXPECT_EQ(stopwatch.Timer(), 0.0f) << "a start begins from zero";
}

} // namespace
