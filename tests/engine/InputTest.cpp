/*
 * Exercises the per-frame key and pointer state of the static Input class, where a press and its
 * release may arrive within one poll. BeginFrame opens a frame, the Set calls feed events into it,
 * and the getters are then read as that frame's flags. Input's state is shared by all tests, so
 * the fixture resets it before and after each one, and the table resets it again between cases.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Input;
using Engine::Key;
using Engine::Vector2;

namespace {

struct InputEdges : ::testing::Test {
    InputEdges() { Input::Reset(); }
    ~InputEdges() override { Input::Reset(); }

    /// "d h u" flags of Space, e.g. "DH-" for down and held this frame.
    static std::string Space() {
        return std::string(Input::GetKeyDown(Key::Space) ? "D" : "-") +
               (Input::GetKey(Key::Space) ? "H" : "-") + (Input::GetKeyUp(Key::Space) ? "U" : "-");
    }
    static std::string Pointer() {
        return std::string(Input::PointerDown() ? "D" : "-") + (Input::PointerHeld() ? "H" : "-") +
               (Input::PointerUp() ? "U" : "-");
    }
};

} // namespace

// Each case feeds the key events of one poll per entry ('d' press, 'u' release) and
// expects the flags of that frame.
TEST_F(InputEdges, EveryPressIsSeenForAWholeFrameEvenWhenReleasedInItsOwnPoll) {
    struct Case {
        const char* name;
        std::vector<std::string> polls;
        std::vector<std::string> frames;
    };
    // A release that follows a press in its own poll is held back to the next frame, so "du" reads
    // DH- and then --U. Another press in that poll cancels it: "dud" reads DH- and then -H-.
    const std::vector<Case> cases = {
        {"slow press", {"d", "", "u", ""}, {"DH-", "-H-", "--U", "---"}},
        {"tap in one poll", {"du", "", ""}, {"DH-", "--U", "---"}},
        {"tap, then pressed again before the next frame", {"dud", "", "u"}, {"DH-", "-H-", "--U"}},
        {"released and pressed again in one poll", {"d", "ud", "u", ""}, {"DH-", "DHU", "--U", "---"}},
        {"released, tapped in one poll", {"d", "udu", "", ""}, {"DH-", "DHU", "--U", "---"}},
        {"a tap in the poll after the held-back release", {"du", "du", ""}, {"DH-", "DHU", "--U"}},
        {"repeated releases change nothing", {"d", "uu", "u"}, {"DH-", "--U", "---"}},
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (std::size_t f = 0; f < c.polls.size(); ++f) {
            Input::BeginFrame();
            for (char e : c.polls[f]) {
                Input::SetKey(Key::Space, e == 'd');
                // The pointer gets the same events at a fixed position, so one expected string
                // serves both.
                Input::SetPointer(e == 'd', {1, 2});
            }
            EXPECT_EQ(Space(), c.frames[f]) << c.name << ", frame " << f;
            EXPECT_EQ(Pointer(), c.frames[f]) << c.name << ", frame " << f;
            EXPECT_EQ(Input::AnyKeyDown(), c.frames[f][0] == 'D') << c.name << ", frame " << f;
        }
    }
}

TEST_F(InputEdges, ATapStaysWhereItWentDownForItsFrameAndMovesOnWithTheRelease) {
    Input::BeginFrame();
    Input::SetPointer(true, {100, 100});
    // The button is still down, so this move counts at once; the release at 140 is then held back
    // and the position stays at 120 for this frame.
    Input::MovePointer({120, 100});
    Input::SetPointer(false, {140, 100});
    Input::MovePointer({160, 100});
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vector2(120, 100));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vector2(160, 100));
}

TEST_F(InputEdges, ResetDropsAHeldBackRelease) {
    Input::SetKey(Key::Q, true);
    Input::SetKey(Key::Q, false);
    Input::SetPointer(true, {1, 1});
    Input::SetPointer(false, {1, 1});
    Input::Reset();
    // Without the reset, this call would deliver both held-back releases.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Q) || Input::GetKeyUp(Key::Q) || Input::PointerHeld() ||
                 Input::PointerUp());
}
