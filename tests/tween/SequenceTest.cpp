/*
 * Drives sequences and tweens frame by frame through a local Manager and checks which callbacks
 * ran, in what order, and what values were left. A test builds its timeline first and then calls
 * Update or Advance, because a sequence can't be extended once it has started. Callbacks and
 * tweens work on variables captured by reference, which have to outlive the frames that use them.
 * Many frame lengths are powers of two, so that times add up exactly and a frame can land right on
 * an event. One test plays random trees at several frame lengths and expects the same outcome.
 */
#include "tween/Frames.h"

#include "engine/Log.h"
#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Tween;
using TweenTest::Advance;
using TweenTest::FloatTo;

namespace {

// A blinking button: an interval, then a callback that toggles, looping forever.
struct Blinker {
    int toggles = 0;
    Sequence sequence;
    // The callback holds this, so a Blinker must stay where it was built for as long as its
    // sequence may run.
    Blinker(Manager& tweens, float interval, LoopType type) {
        sequence = tweens.CreateSequence()
                       .AppendInterval(interval)
                       .AppendCallback([this] { ++toggles; })
                       .SetLoops(Endless, type);
    }
};

} // namespace

TEST(Sequence, CallbacksFireOncePerPassInTimeOrder) {
    struct Case {
        const char* name;
        float callbackAt, length; // callback inside a sequence of `length` seconds
        int loops;
        LoopType type;
        double seconds;
        int expected;
    };
    const Case cases[] = {
        {"once", 0.5f, 1, 1, LoopType::Restart, 3, 1},
        {"at the start, restart x3", 0, 1, 3, LoopType::Restart, 5, 3},
        {"at the end, restart x3", 1, 1, 3, LoopType::Restart, 5, 3},
        {"middle, yoyo x2: going and coming back", 0.5f, 1, 2, LoopType::Yoyo, 3, 2},
        {"at the end, yoyo x2: the turn counts once", 1, 1, 2, LoopType::Yoyo, 3, 1},
        {"at the start, yoyo x3: the turns count once", 0, 1, 3, LoopType::Yoyo, 5, 2},
        // Blinking: 0.25 s then a toggle, endless, over 2 s.
        {"blink restart", 0.25f, 0.25f, Endless, LoopType::Restart, 2, 8},
        {"blink yoyo", 0.25f, 0.25f, Endless, LoopType::Yoyo, 2, 4},
    };
    for (const Case& c : cases) {
        for (float dt : {0.125f, 0.5f, 2.0f}) { // also when one frame passes several loops
            SCOPED_TRACE(std::string(c.name) + ", dt " + std::to_string(dt));
            Manager tweens;
            int fired = 0;
            tweens.CreateSequence()
                .AppendInterval(c.length)
                .InsertCallback(c.callbackAt, [&] { ++fired; })
                .SetLoops(c.loops, c.type);
            Advance(tweens, c.seconds, dt);
            EXPECT_EQ(fired, c.expected);
        }
    }
}

// The 5 s frame must be cut at each event: the tween is brought to 0.25 before that callback runs,
// then to 0.75, and only then to its end. Callbacks sort by time and not by the order of the
// calls; those at the same time, here 1 s, keep the order in which they were added.
TEST(Sequence, OneLongFrameRunsEveryCallbackInOrderAtItsTime) {
    Manager tweens;
    float value = 0;
    std::vector<std::string> order;
    Sequence s = tweens.CreateSequence();
    s.Append(FloatTo(tweens, value, 1, 1).SetEase(Ease::Linear)) // 0 .. 1
        .InsertCallback(0.75f, [&] { order.push_back("0.75 sees " + std::to_string(value).substr(0, 4)); })
        .InsertCallback(0.25f, [&] { order.push_back("0.25 sees " + std::to_string(value).substr(0, 4)); })
        .AppendCallback([&] { order.push_back("end"); })
        .InsertCallback(1, [&] { order.push_back("also at 1, added later"); })
        .OnComplete([&] { order.push_back("complete"); });
    tweens.Update(5, 5);
    const std::vector<std::string> expected{"0.25 sees 0.25", "0.75 sees 0.75", "end",
                                            "also at 1, added later", "complete"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(value, 1);
}

TEST(Sequence, ATweenAfterACallbackStartsFromWhatTheCallbackSet) {
    Manager tweens;
    float value = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback([&] { value = 5; }).Append(FloatTo(tweens, value, 10, 1).SetEase(Ease::Linear));
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-5f);
}

// The win panel: the panel fades in over 0.5 s, then each image over 0.1 s at
// 0.5 + i x 0.1 s, then the panel becomes interactive.
TEST(Sequence, InsertsStartAtTheirTimeAndAppendGoesAfterAll) {
    Manager tweens;
    float panel = 0, images[3] = {0, 0, 0};
    bool interactive = false;
    Sequence s = tweens.CreateSequence();
    s.Append(FloatTo(tweens, panel, 1, 0.5f));
    // The images run at 0.5 to 0.6, 0.6 to 0.7 and 0.7 to 0.8 s. The callback appended after them
    // goes to the end of the whole sequence, 0.8 s, not to the end of the last appended piece at
    // 0.5 s.
    for (int i = 0; i < 3; ++i)
        s.Insert(0.5f + i * 0.1f, FloatTo(tweens, images[i], 1, 0.1f).SetEase(Ease::Linear));
    s.AppendCallback([&] { interactive = true; });
    EXPECT_FLOAT_EQ(s.Duration(), 0.8f);

    Advance(tweens, 0.75, 0.0625f);
    EXPECT_EQ(panel, 1);
    EXPECT_EQ(images[1], 1);
    EXPECT_NEAR(images[2], 0.5f, 1e-4f); // the last one started at 0.7 s
    EXPECT_FALSE(interactive);
    Advance(tweens, 0.0625, 0.0625f);
    EXPECT_EQ(images[2], 1);
    EXPECT_TRUE(interactive);
}

// The start burst: spawns inserted at times in 0..0.3 s, then 0.3 s after the last
// one the scene change.
TEST(Sequence, AppendAfterInsertsWaitsForTheLastOfThem) {
    Manager tweens;
    std::vector<double> spawns;
    double clock = 0, loadAt = -1;
    Sequence s = tweens.CreateSequence();
    // These are not in time order: the latest, 0.25, comes second, so the interval has to start
    // from the greatest time and not from the last one inserted, 0.1. The scene change is then due
    // at 0.25 + 0.3 = 0.55 s.
    for (float at : {0.05f, 0.25f, 0.1f})
        s.InsertCallback(at, [&] { spawns.push_back(clock); });
    s.AppendInterval(0.3f).AppendCallback([&] { loadAt = clock; });
    for (int i = 0; i < 40; ++i) {
        // The clock moves first so that a callback reads the time at the end of its frame: the one
        // due at 0.55 s is seen at 36/64 = 0.5625 s.
        clock += 1.0 / 64;
        tweens.Update(1.0f / 64, 1.0f / 64);
    }
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_LT(spawns[0], spawns[1]);
    EXPECT_LT(spawns[1], spawns[2]);
    EXPECT_NEAR(loadAt, 0.55, 1.0 / 64);
    EXPECT_GE(loadAt, 0.55);
}

// The tutorial's pulse: fade out and shrink together, then grow back, back and forth.
TEST(Sequence, YoyoPlaysNestedTweensBackwards) {
    Manager tweens;
    float alpha = 1, scale = 1;
    Sequence s = tweens.CreateSequence();
    s.Append(FloatTo(tweens, alpha, 0, 0.5f).SetEase(Ease::Linear))
        .Insert(0, FloatTo(tweens, scale, 0.8f, 0.5f).SetEase(Ease::Linear))
        .Append(FloatTo(tweens, scale, 1, 0.5f).SetEase(Ease::Linear))
        .SetLoops(Endless, LoopType::Yoyo);
    Advance(tweens, 0.25);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(scale, 0.9f, 1e-5f);
    Advance(tweens, 0.5);
    EXPECT_NEAR(alpha, 0, 1e-5f);
    EXPECT_NEAR(scale, 0.9f, 1e-5f); // growing back
    Advance(tweens, 0.5);            // 1.25 s: coming back, shrinking again
    EXPECT_NEAR(scale, 0.9f, 1e-5f);
    EXPECT_NEAR(alpha, 0, 1e-5f);
    Advance(tweens, 0.5); // 1.75 s: fading back in while growing
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(scale, 0.9f, 1e-5f);
    Advance(tweens, 0.25); // 2 s: back at the start
    EXPECT_NEAR(alpha, 1, 1e-5f);
    EXPECT_NEAR(scale, 1, 1e-5f);
}

// The tutorial's ring, with a callback at its middle: every frame, not only the end, shows
// the values of its position in the loop, whether the frame stays between two events or
// crosses one, on the way out and back.
TEST(Sequence, EveryFrameOfAnEndlessRingShowsItsPlaceInTheLoop) {
    for (LoopType type : {LoopType::Yoyo, LoopType::Restart}) {
        for (float dt : {1.0f / 64, 0.0123f}) {
            SCOPED_TRACE(std::string(type == LoopType::Yoyo ? "yoyo" : "restart") + ", dt " +
                         std::to_string(dt));
            Manager tweens;
            float alpha = 1, scale = 1;
            int middles = 0;
            Sequence s = tweens.CreateSequence();
            s.Append(FloatTo(tweens, alpha, 0, 0.5f).SetEase(Ease::Linear))
                .Insert(0, FloatTo(tweens, scale, 0.8f, 0.5f).SetEase(Ease::Linear))
                .Append(FloatTo(tweens, scale, 1, 0.5f).SetEase(Ease::Linear))
                .InsertCallback(0.5f, [&] { ++middles; })
                .SetLoops(Endless, type);
            // An independent model of the ring: t is the whole time played, pass the loop it is in
            // and p the position within the content, mirrored on the odd passes of a yoyo. At t =
            // 1.25, p is 0.25 on a restart and 0.75 on a yoyo, so alpha is 0.5 or 0 and scale is
            // 0.9 on both.
            double t = 0;
            for (int frame = 0; frame < 700; ++frame) {
                tweens.Update(dt, dt);
                t += dt;
                const double pass = std::floor(t);
                double p = t - pass;
                if (type == LoopType::Yoyo && static_cast<long>(pass) % 2 == 1)
                    p = 1 - p;
                ASSERT_NEAR(alpha, std::max(0.0, 1 - 2 * p), 1e-4) << "frame " << frame;
                ASSERT_NEAR(scale, p < 0.5 ? 1 - 0.4 * p : 0.8 + 0.4 * (p - 0.5), 1e-4) << "frame " << frame;
                // Sums of 1/64 are exact, so the frame that reaches the callback at 0.5, 1.5 or
                // 2.5 s is known; with 0.0123, rounding could move it by a frame. At t = 1.5 the
                // formula gives floor(1) + 1 = 2.
                if (dt == 1.0f / 64) {
                    ASSERT_EQ(middles, t < 0.5 ? 0 : static_cast<int>(std::floor(t - 0.5)) + 1)
                        << "frame " << frame;
                }
            }
        }
    }
}

// A nested tween of one loop completes each time its sequence plays it forwards to its end,
// never on the way back, and ends where the sequence leaves it, however frames cut its ends.
TEST(Sequence, ANestedTweenCompletesOnEachForwardPassOnly) {
    // One loop lasts 0.1 + 0.5 + 0.25 = 0.85 s and four last 3.4 s, which even 13 frames of 0.3 s
    // (3.9 s) get past. A yoyo plays loops one and three forwards, so it gives 2 completions and
    // ends back at 0; a restart plays all four forwards and stays at 1.
    for (LoopType type : {LoopType::Yoyo, LoopType::Restart}) {
        for (float dt : {0.125f, 0.1f, 0.3f, 1.0f}) {
            Manager tweens;
            float v = 0;
            int done = 0;
            Tweener t = FloatTo(tweens, v, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&done] { ++done; });
            tweens.CreateSequence().AppendInterval(0.1f).Append(t).AppendInterval(0.25f).SetLoops(4, type);
            Advance(tweens, 4.0, dt);
            const bool yoyo = type == LoopType::Yoyo;
            EXPECT_EQ(done, yoyo ? 2 : 4) << dt;
            EXPECT_NEAR(v, yoyo ? 0 : 1, 1e-5f) << dt;
        }
    }
}

TEST(Sequence, RestartPutsEveryTweenBackAtItsStart) {
    Manager tweens;
    float a = 0, b = 0;
    tweens.CreateSequence()
        .Append(FloatTo(tweens, a, 1, 1).SetEase(Ease::Linear))
        .Append(FloatTo(tweens, b, 1, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    // This is half a second into the second loop. b ended the first loop at 1 and its own turn has
    // not come yet, so it shows 0 only if the restart put it back.
    Advance(tweens, 2.5);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(b, 0); // not left at its end while the first one plays again
}

TEST(Sequence, NestedSequencesPlayInsideTheirParent) {
    Manager tweens;
    std::vector<std::string> order;
    Sequence inner = tweens.CreateSequence();
    // SetLoops without a type restarts: the callback at the end of the loop fires at 0.5 and at 1
    // s, where a yoyo would fire it once at the turn.
    inner.AppendInterval(0.5f).AppendCallback([&] { order.push_back("inner"); }).SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.AppendCallback([&] { order.push_back("start"); }).Append(inner).AppendCallback([&] {
        order.push_back("end");
    });
    EXPECT_FLOAT_EQ(outer.Duration(), 1);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Advance(tweens, 0.75);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "inner"}));
    Advance(tweens, 0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "inner", "inner", "end"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, AnEasedSequenceRunsItsTimelineAtAnEasedPace) {
    Manager tweens;
    float value = 0;
    double firedAt = -1, clock = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(FloatTo(tweens, value, 1, 1).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { firedAt = clock; })
        .SetEase(Ease::InQuad);
    for (int i = 0; i < 4; ++i) {
        clock += 0.125;
        tweens.Update(0.125f, 0.125f);
    }
    // InQuad squares the time: 0.5 s into the 1 s sequence its timeline stands at 0.25. So the
    // callback placed at 0.25 fires at 0.5 s, and the linear tween inside shows 0.25.
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_DOUBLE_EQ(firedAt, 0.5);
}

TEST(Sequence, DelayWaitsOnceBeforeTheFirstLoop) {
    Manager tweens;
    int fired = 0;
    tweens.CreateSequence().AppendInterval(0.5f).AppendCallback([&] { ++fired; }).SetDelay(1).SetLoops(3);
    // With a delay of 1 s and loops of 0.5 s the callback is due at 1.5, 2 and 2.5 s. A delay
    // before every loop would leave the count at 1 by 2.5 s.
    Advance(tweens, 1.25);
    EXPECT_EQ(fired, 0);
    Advance(tweens, 0.25);
    EXPECT_EQ(fired, 1);
    Advance(tweens, 1);
    EXPECT_EQ(fired, 3);
}

// ---------------------------------------------------------------------------
// Kills, handles and re-entrancy
// ---------------------------------------------------------------------------

TEST(Sequence, KillWithOrWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "no complete");
        Manager tweens;
        float value = 0;
        int late = 0, completed = 0;
        Sequence s = tweens.CreateSequence();
        s.Append(FloatTo(tweens, value, 1, 1).SetEase(Ease::Linear))
            .AppendCallback([&] { ++late; })
            .OnComplete([&] { ++completed; });
        Advance(tweens, 0.5);
        // Completing plays the rest of the timeline: the tween goes to 1, the callback at its end
        // runs, then OnComplete. Without it the value stays where the last frame put it, at 0.5,
        // and neither callback runs.
        s.Kill(complete);
        EXPECT_FALSE(s.IsActive());
        Advance(tweens, 2);
        EXPECT_EQ(value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(late, complete ? 1 : 0);
        EXPECT_EQ(completed, complete ? 1 : 0);
        s.Kill(true); // inert now
        EXPECT_EQ(completed, complete ? 1 : 0);
    }
}

TEST(Sequence, KillCompletingAnEndlessOneEndsItsCurrentLoop) {
    Manager tweens;
    float value = 0;
    int completed = 0;
    Tweener t =
        FloatTo(tweens, value, 1, 1).SetEase(Ease::Linear).SetLoops(Endless, LoopType::Yoyo).OnComplete([&] {
            ++completed;
        });
    Advance(tweens, 1.25); // coming back
    // An endless tween has no last loop, so the loop it is in is taken as the end. At 1.25 s that
    // is the way back, which ends at 0, not 1.
    t.Kill(true);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(completed, 1);
}

TEST(Sequence, KillFromItsOwnCallback) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "no complete");
        Manager tweens;
        float value = 0;
        std::vector<std::string> order;
        Sequence s = tweens.CreateSequence();
        // The sequence is in the middle of a frame when it kills itself. A plain kill takes effect
        // at once, so the value stays at the callback's 0.25 and doesn't reach the frame's 0.375.
        // A completing kill finishes only after the callback has returned, so the handle is still
        // active inside it and "later" runs after it.
        s.InsertCallback(0.25f,
                         [&] {
                             order.push_back("kill");
                             s.Kill(complete);
                             order.push_back(s.IsActive() ? "still active" : "inactive");
                         })
            .Insert(0, FloatTo(tweens, value, 1, 1).SetEase(Ease::Linear))
            .InsertCallback(0.5f, [&] { order.push_back("later"); })
            .OnComplete([&] { order.push_back("complete"); });
        tweens.Update(0.375f, 0.375f); // passes the kill, not "later"
        Advance(tweens, 2);
        if (complete)
            EXPECT_EQ(order, (std::vector<std::string>{"kill", "still active", "later", "complete"}));
        else
            EXPECT_EQ(order, (std::vector<std::string>{"kill", "inactive"}));
        EXPECT_NEAR(value, complete ? 1.0f : 0.25f, 1e-5f);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST(Sequence, CallbacksMayKillAndCreateOthers) {
    Manager tweens;
    std::vector<std::string> order;
    Sequence victim, late;
    Sequence killer = tweens.CreateSequence();
    killer.AppendInterval(0.25f).AppendCallback([&] {
        victim.Kill();
        // The blink idiom: kill the old sequence, start a new one in the same handle.
        late = tweens.CreateSequence();
        late.AppendCallback([&] { order.push_back("late starts"); });
        order.push_back("killer");
    });
    victim = tweens.CreateSequence();
    victim.AppendInterval(0.25f).AppendCallback([&] { order.push_back("victim"); });
    // Both callbacks are due at 0.25 s in this one frame. The killer was created first and plays
    // first, so the victim ends before its own turn.
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"killer"})); // the new one joins the next frame
    EXPECT_TRUE(late.IsActive());
    tweens.Update(0, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"killer", "late starts"}));
    EXPECT_FALSE(victim.IsActive());
}

TEST(Sequence, OnCompleteMayStartTheNextOne) {
    Manager tweens;
    int rounds = 0;
    Sequence s;
    // This is a std::function so that the completion callback can call it again through a
    // reference; it has to outlive the sequences. Each completion puts a new sequence into s while
    // the old one is still ending, and the counter stops the chain at 3.
    std::function<void()> start = [&] {
        s = tweens.CreateSequence();
        s.AppendInterval(0.25f).OnComplete([&] {
            if (++rounds < 3)
                start();
        });
    };
    start();
    Advance(tweens, 2);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(Sequence, HandlesToEndedTweensStayInert) {
    Manager tweens;
    Sequence ended = tweens.CreateSequence();
    ended.AppendInterval(0.1f);
    Advance(tweens, 0.25); // ended and freed; its slot is free for the next one
    int fired = 0;
    Sequence fresh = tweens.CreateSequence();
    fresh.AppendInterval(1).AppendCallback([&] { ++fired; });
    EXPECT_FALSE(ended.IsActive());
    ended.Kill(); // must not reach the new sequence
    ended.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(ended == fresh);
    Advance(tweens, 1);
    EXPECT_EQ(fired, 1);

    Sequence never;
    never.Kill(true);
    EXPECT_FALSE(never.IsActive());
    Sequence orphan;
    {
        Manager gone;
        orphan = gone.CreateSequence();
    }
    EXPECT_FALSE(orphan.IsActive()); // its manager is gone
    orphan.Kill();
}

TEST(Sequence, MisuseIsRefusedWithAReason) {
    Manager tweens;
    float v = 0;
    // Runs a call that should throw and returns the error's text. A call that is accepted gives
    // "no error", which holds none of the phrases looked for, so the check fails.
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    Sequence started = tweens.CreateSequence();
    started.AppendInterval(1);
    Tweener running = FloatTo(tweens, v, 1, 1);
    Tweener nested = FloatTo(tweens, v, 1, 1);
    Sequence holder = tweens.CreateSequence();
    holder.Append(nested);
    // One frame starts started, running and holder; the refusals below for a started sequence or
    // tween depend on it.
    tweens.Update(0.1f, 0.1f);

    EXPECT_NE(message([&] { started.AppendInterval(1); }).find("after the sequence started"),
              std::string::npos);
    EXPECT_NE(message([&] { tweens.CreateSequence().Append(running); }).find("has not started"),
              std::string::npos);
    Tweener endless = FloatTo(tweens, v, 1, 1).SetLoops(Endless);
    EXPECT_NE(message([&] { tweens.CreateSequence().Append(endless); }).find("endless"), std::string::npos);
    EXPECT_NE(message([&] { nested.Kill(); }).find("control the sequence"), std::string::npos);
    EXPECT_NE(message([&] { tweens.CreateSequence().Append(nested); }).find("already part of a sequence"),
              std::string::npos);
    Sequence self = tweens.CreateSequence();
    EXPECT_NE(message([&] { self.Append(self); }).find("cannot contain itself"), std::string::npos);
    EXPECT_NE(message([&] { self.InsertCallback(-1, [] {}); }).find("seconds >= 0"), std::string::npos);
    EXPECT_NE(message([&] { self.AppendCallback(nullptr); }).find("needs a callback"), std::string::npos);
    Manager other;
    EXPECT_NE(message([&] { self.Append(FloatTo(other, v, 1, 1)); }).find("another manager"),
              std::string::npos);
}

TEST(Sequence, AFailingCallbackIsLoggedAndEndsOnlyItsSequence) {
    Manager tweens;
    int other = 0, after = 0;
    Sequence bad = tweens.CreateSequence();
    // Both callbacks are at time 0, so the second would have run in the same frame; the exception
    // ends the sequence before it. It is caught inside Update, so the sequence created after this
    // one still gets its turn.
    bad.AppendCallback([] { throw std::runtime_error("sprite missing"); }).AppendCallback([&] { ++after; });
    tweens.CreateSequence().AppendCallback([&] { ++other; });
    Engine::Log::Capture log;
    tweens.Update(0.1f, 0.1f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "sprite missing"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(after, 0);
    EXPECT_EQ(other, 1);
}

TEST(Sequence, UpdateFromInsideACallbackIsRefused) {
    Manager tweens;
    tweens.CreateSequence().AppendCallback([&] { tweens.Update(1, 1); });
    Engine::Log::Capture log;
    tweens.Update(0.1f, 0.1f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "called from inside a tween callback"));
}

TEST(Sequence, AnEndlessLoopOfNothingIsRefused) {
    Manager tweens;
    int fired = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback([&] { ++fired; }).SetLoops(Endless);
    Engine::Log::Capture log;
    // A loop of zero length would never use up the frame's time. It is refused before the first
    // pass, so the callback doesn't run even once.
    tweens.Update(0.1f, 0.1f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "endless sequence with nothing in it that takes time"));
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, LinkedSequenceEndsQuietlyWithItsOwner) {
    Manager tweens;
    auto owner = std::make_shared<int>(0);
    int fired = 0;
    Blinker blink(tweens, 0.25f, LoopType::Restart);
    blink.sequence.SetLink(owner);
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.25f).AppendCallback([&] { ++fired; });
    float value = 0;
    auto target = std::make_shared<int>(0);
    s.Append(FloatTo(tweens, value, 1, 1).SetLink(target)).AppendCallback([&] { ++fired; });
    // By 0.5 s the blink has toggled at 0.25 and 0.5, and s is 0.25 s into its tween with one
    // callback behind it. The second callback, due at 1.25 s, is the one that must not come once
    // target is gone.
    Advance(tweens, 0.5);
    EXPECT_EQ(blink.toggles, 2);
    owner.reset();
    target.reset(); // a tween inside a sequence dies: its whole sequence ends
    Advance(tweens, 2);
    EXPECT_EQ(blink.toggles, 2);
    EXPECT_FALSE(blink.sequence.IsActive());
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(s.IsActive());
}

// ---------------------------------------------------------------------------
// Frame length
// ---------------------------------------------------------------------------

namespace {

struct Played {
    std::vector<int> callbacks; // ids in firing order
    std::vector<float> values;  // one target per tween
};

// Builds a random tree of sequences, tweens, intervals and callbacks (times on a
// grid, so that many events coincide and frames land exactly on loop ends), then
// plays it to its end in frames of `dt`.
Played PlayRandomTree(unsigned seed, float dt) {
    std::mt19937 rng(seed);
    auto pick = [&](std::initializer_list<float> options) { return options.begin()[rng() % options.size()]; };
    auto loopType = [&] { return rng() % 2 ? LoopType::Yoyo : LoopType::Restart; };
    Manager tweens;
    Played played;
    // The tweens hold references to the elements, so the vector must never reallocate. The limit
    // of 64 in the tween branch below keeps it within this.
    played.values.reserve(64);
    int nextId = 0;
    // All draws from rng happen before the first frame, so a seed gives the same tree for any dt.
    // Depth goes from 0 to 2; at depth 2 a draw of 3 adds nothing, so a sequence may come out
    // empty.
    std::function<Sequence(int)> build = [&](int depth) {
        Sequence s = tweens.CreateSequence();
        const int elements = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < elements; ++i) {
            const unsigned kind = rng() % 4;
            const bool insert = rng() % 2;
            const float at = pick({0, 0.125f, 0.25f, 0.5f});
            if (kind == 0) {
                const int id = nextId++;
                auto record = [&played, id] { played.callbacks.push_back(id); };
                insert ? s.InsertCallback(at, record) : s.AppendCallback(record);
            } else if (kind == 1 && played.values.size() < 64) {
                float& v = played.values.emplace_back(0.0f);
                Tweener t = FloatTo(tweens, v, pick({1, -1}), pick({0, 0.25f, 0.5f}));
                if (rng() % 2) {
                    const int loops = 1 + static_cast<int>(rng() % 3);
                    t.SetLoops(loops, loopType());
                }
                if (rng() % 3 == 0)
                    t.SetDelay(0.125f);
                insert ? s.Insert(at, t) : s.Append(t);
            } else if (kind == 2) {
                s.AppendInterval(pick({0, 0.125f, 0.25f}));
            } else if (depth < 2) {
                Sequence child = build(depth + 1);
                if (rng() % 2) {
                    const int loops = 1 + static_cast<int>(rng() % 3);
                    child.SetLoops(loops, loopType());
                }
                insert ? s.Insert(at, child) : s.Append(child);
            }
        }
        return s;
    };
    Sequence root = build(0);
    const int loops = 1 + static_cast<int>(rng() % 4);
    root.SetLoops(loops, loopType());
    // No loop count in the tree is endless, so the root has to end by itself; the cap keeps a
    // broken one from hanging the test, and the check below then fails.
    for (int frame = 0; frame < 10000 && root.IsActive(); ++frame)
        tweens.Update(dt, dt);
    EXPECT_FALSE(root.IsActive());
    return played;
}

} // namespace

TEST(Sequence, PlaysTheSameWhateverTheFrameLength) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played fine = PlayRandomTree(seed, 1.0f / 64);
        // Frames of 0.25 s can land right on events of the 0.125 s grid, those of 0.1 s mostly end
        // between them, and one of 100 s can swallow a whole tree. Order is compared exactly,
        // values within a rounding margin.
        for (float dt : {0.25f, 0.1f, 100.0f}) {
            const Played coarse = PlayRandomTree(seed, dt);
            ASSERT_EQ(coarse.callbacks, fine.callbacks) << "dt " << dt;
            ASSERT_EQ(coarse.values.size(), fine.values.size());
            for (std::size_t i = 0; i < fine.values.size(); ++i)
                ASSERT_NEAR(coarse.values[i], fine.values[i], 1e-5f) << "dt " << dt << ", tween " << i;
        }
    }
}

TEST(Sequence, AnEndlessLoopTooShortToPlayIsKilledNotSpun) {
    // A content duration of 1e-45 s looped forever would run ~1e43 passes in one frame.
    Engine::Log::SetQuiet(true);
    Manager tweens;
    float v = 0;
    for (float length : {1e-45f, 1e-6f}) {
        Tweener t = FloatTo(tweens, v, 1, length).SetLoops(Endless, LoopType::Yoyo);
        Sequence s = tweens.CreateSequence().AppendInterval(length).SetLoops(Endless, LoopType::Restart);
        tweens.Update(1.0f / 60, 1.0f / 60);
        EXPECT_FALSE(t.IsActive()) << length;
        EXPECT_FALSE(s.IsActive()) << length;
    }
    // This loop also passes its end within the frame, 0.0167 s against 0.01, so more than one pass
    // in a frame is no reason to be killed. At 1e-6 s the same frame would hold over 16,000
    // passes.
    Tweener playable = FloatTo(tweens, v, 1, 0.01f).SetLoops(Endless, LoopType::Yoyo);
    tweens.Update(1.0f / 60, 1.0f / 60);
    EXPECT_TRUE(playable.IsActive());
    Engine::Log::SetQuiet(false);
}
