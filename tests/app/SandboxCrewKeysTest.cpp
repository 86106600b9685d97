/*
 * Plays the crew by keyboard: number keys and Tab pick a member, Backspace drops the selection,
 * and a pad key sends the selected member crawling to that pad. Tap() leaves a key in `pending`,
 * the script installed by SetUp() feeds it to Input during the next frame, and one more frame lets
 * the game react. The tests then read the selection, the members' crawling state or the hero's
 * position.
 */
#include "SandboxRun.h"

#include "level/CockroachButton.h"
#include "level/CockroachContainer.h"
#include "level/CockroachItem.h"
#include "simulation/CockroachInput.h"

#include <optional>

namespace {

using Engine::Key;
using Gameplay::Game::View::CockroachContainer;
using Gameplay::Game::View::CockroachItem;

class CrewKeysTest : public testing::Test {
protected:
    SandboxTest::SandboxRun run{true};
    std::optional<Key> pending;
    void SetUp() override {
        // Fed after the frame's poll, where the backend feeds real key events.
        run.Script([this] {
            // Both edges land in one frame, so the press must count although the key is already up
            // again. The reset keeps one tap from repeating in later frames.
            if (pending) {
                Engine::Input::SetKey(*pending, true);
                Engine::Input::SetKey(*pending, false);
                pending.reset();
            }
        });
    }
    CockroachContainer& Crew() { return *run.Scene().FindObjectOfType<CockroachContainer>(); }
    // Keeps the container's order and skips empty slots and inactive members, so active[0] answers
    // to Num1 and active[1] to Num2.
    std::vector<CockroachItem*> Active() {
        std::vector<CockroachItem*> a;
        for (auto* m : Crew().Cockroaches())
            if (m && m->gameObject().ActiveInHierarchy())
                a.push_back(m);
        return a;
    }
    /// Presses and releases `key` between two frames, as a quick tap of a real key does.
    void Tap(Key key) {
        pending = key;
        run.Frame();
        run.Frame();
    }
};

TEST_F(CrewKeysTest, NumberSelectsAndAPadKeySendsTheMemberCrawlingOntoThatPad) {
    run.Frames(2);
    auto active = Active();
    ASSERT_GE(active.size(), 2u);
    int changes = 0;
    Crew().ChangeCock.Subscribe([&] { ++changes; });

    Tap(Key::Num2);
    EXPECT_EQ(Crew().Selected(), active[1]);
    Tap(Key::Num1);
    EXPECT_EQ(Crew().Selected(), active[0]);
    EXPECT_EQ(changes, 1) << "the first selection is not a change, the second is";

    auto* input = run.Scene().FindObjectOfType<Gameplay::Game::Input::CockroachInput>();
    ASSERT_NE(input, nullptr);
    const float startX = run.Position().x;
    Tap(Key::Right);
    EXPECT_TRUE(active[0]->IsCrawling()) << "it crawls there like a tapped one, not teleported";
    // The crawl has no fixed length, so this waits up to 600 frames for the pad to be pressed
    // before the hero gets 30 frames to move.
    ASSERT_TRUE(run.FramesUntil([&] { return input->_right->IsClicked(); }, 600));
    run.Frames(30);
    EXPECT_GT(run.Position().x, startX + 0.2f) << "the right pad, held by the member, moves the hero";
}

TEST_F(CrewKeysTest, TabCyclesBackspaceLetsGoAndKeysBeyondTheCrewDoNothing) {
    run.Frames(2);
    auto active = Active();
    ASSERT_GE(active.size(), 2u);
    Tap(Key::Tab);
    EXPECT_EQ(Crew().Selected(), active[0]);
    Tap(Key::Tab);
    EXPECT_EQ(Crew().Selected(), active[1]);
    Tap(Key::BackTab);
    EXPECT_EQ(Crew().Selected(), active[0]);
    Tap(Key::Backspace);
    EXPECT_EQ(Crew().Selected(), nullptr);
    Tap(Key::Right); // nobody selected: nobody moves
    for (auto* m : active)
        EXPECT_FALSE(m->IsCrawling());
    // Picks the first number key without a member, counting on the number keys having consecutive
    // values: a crew of four gives Num1 + 4, which is Num5. With nine or more there is no such key
    // left.
    if (active.size() < 9) {
        Tap(static_cast<Key>(static_cast<int>(Key::Num1) + static_cast<int>(active.size())));
        EXPECT_EQ(Crew().Selected(), nullptr);
    }
}

} // namespace
