// The crew in the Sandbox scene (--pads), played headless through the whole game:
// taps go through the frame loop's input and UI routing exactly as a player's do.

#include "app/SandboxRun.h"

#include "app/Replay.h"
#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/CockroachButton.h"
#include "level/CockroachContainer.h"
#include "level/CockroachHead.h"
#include "level/CockroachItem.h"
#include "level/DeathSignal.h"
#include "level/WinSignal.h"

#include <cmath>
#include <string>

using Engine::Vector2;
using Gameplay::Game::View::CockroachButton;
using Gameplay::Game::View::CockroachContainer;
using Gameplay::Game::View::CockroachItem;
using SandboxTest::SandboxRun;

namespace {

// Members are built in order: the run loads the scene, then the camera and crew are looked up in
// it. Both references belong to that scene and must not be used after it is replaced.
struct CrewRun {
    SandboxRun run{true};
    Engine::Camera& ui = *run.Object("UI Camera").GetComponent<Engine::Camera>();
    CockroachContainer& crew = *run.Scene().FindObjectOfType<CockroachContainer>(true);

    /// `before` runs before the first frame, while nothing has started yet.
    explicit CrewRun(const std::function<void(Engine::Scene&)>& before = {}) {
        if (before)
            before(run.Scene());
        // By the time the constructor returns, everything has started. A change that objects must
        // see at their start, such as an extra camera, therefore has to go through `before`.
        run.Frames(3);
    }

    // The index covers all members in the container, inactive ones included; at() throws on an
    // index out of range.
    CockroachItem& Member(int i) { return *crew.Cockroaches().at(static_cast<std::size_t>(i)); }
    CockroachButton& Pad(const std::string& name) {
        return *run.Object(name).GetComponent<CockroachButton>();
    }
    Vector2 PadAt(const std::string& name) { return run.Object(name).transform().Position(); }
    Vector2 At(CockroachItem& m) { return m.transform().Position(); }

    /// Presses at `world` (the UI camera's space) for one frame, then releases.
    void Tap(Vector2 world) {
        // The point is converted once, so press and release land on the same pixel. A tap takes
        // two frames, and a member sent by it may already have moved when this returns. The empty
        // script at the end leaves no pointer step behind for later frames.
        Vector2 screen = ui.WorldToScreenPoint(world);
        run.Script([screen] { Engine::Input::SetPointer(true, screen); });
        run.Frame();
        run.Script([screen] { Engine::Input::SetPointer(false, screen); });
        run.Frame();
        run.Script({});
    }
    /// Press and release both arrive before one frame.
    void QuickTap(Vector2 world) {
        // When the frame runs, the pointer is already up again, so the tap counts only if the
        // input remembers the press itself and not just the current state. This takes one frame
        // where Tap takes two.
        Vector2 screen = ui.WorldToScreenPoint(world);
        run.Script([screen] {
            Engine::Input::SetPointer(true, screen);
            Engine::Input::SetPointer(false, screen);
        });
        run.Frame();
        run.Script({});
    }
    void Tap(CockroachItem& m) { Tap(At(m)); }
    /// Selects `m` and sends it to `world`, then lets it crawl there.
    void Send(CockroachItem& m, Vector2 world) {
        // A member that is already selected is not tapped again, because that tap would send it to
        // the tapped point.
        if (crew.Selected() != &m)
            Tap(m);
        Tap(world);
        // The limit of 300 frames is 5 s at 60 frames per second. A failed ASSERT leaves only this
        // function; the calling test goes on.
        ASSERT_TRUE(run.FramesUntil([&] { return !m.IsCrawling(); }, 300)) << "it arrives";
    }
    // Resolved anew on each call from the current scene's container, so a signal fired here
    // reaches the listeners of that scene.
    Di::SignalBus& Bus() { return run.Game().Scenes().CurrentContainer()->Resolve<Di::SignalBus>(); }
};

} // namespace

TEST(CrewScenario, TheLevelsCountOfMembersTakesPart) {
    CrewRun s;
    // The scene holds four members while the level uses three, so the fourth stays in the list but
    // inactive.
    ASSERT_EQ(s.crew.Cockroaches().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.Member(i).gameObject().ActiveSelf(), i < 3) << "member " << i << " of a crew of 3";
    s.Tap(s.Member(3).transform().Position());
    EXPECT_EQ(s.crew.Selected(), nullptr) << "an inactive member cannot be tapped";
}

TEST(CrewScenario, SelectingRaisesSelectCockEveryTimeAndChangeCockOnlyOnAChange) {
    CrewRun s;
    int changes = 0, selectA = 0, selectB = 0;
    s.crew.ChangeCock.Subscribe([&] { ++changes; });
    s.Member(0).SelectCock.Subscribe([&] { ++selectA; });
    s.Member(1).SelectCock.Subscribe([&] { ++selectB; });

    s.Tap(s.Member(0));
    EXPECT_EQ(s.crew.Selected(), &s.Member(0));
    EXPECT_TRUE(s.Member(0).IsSelected()) << "the highlight shows";
    EXPECT_EQ(selectA, 1);
    EXPECT_EQ(changes, 0) << "the first selection is no change";

    // A tap on another member moves the selection over to it; it is not taken as a destination for
    // member 0, which the crawling check below confirms.
    s.Tap(s.Member(1));
    EXPECT_EQ(s.crew.Selected(), &s.Member(1));
    EXPECT_FALSE(s.Member(0).IsSelected());
    EXPECT_TRUE(s.Member(1).IsSelected());
    EXPECT_EQ(selectB, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(s.Member(0).IsCrawling() || s.Member(1).IsCrawling()) << "selecting sends nobody";
}

TEST(CrewScenario, TappingEmptyGroundWithNobodySelectedDoesNothing) {
    CrewRun s;
    s.Tap(s.PadAt("Right Pad"));
    // Gives a member sent by mistake time to show itself before the checks.
    s.run.Frames(20);
    EXPECT_EQ(s.crew.Selected(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(s.Member(i).IsCrawling());
    // A pad answers to members standing on it, not to the pointer, so tapping it directly does not
    // click it.
    EXPECT_FALSE(s.Pad("Right Pad").IsClicked());
}

TEST(CrewScenario, TheSelectedMemberFacesTheTapAndCrawlsThereAtItsSpeed) {
    CrewRun s;
    CockroachItem& m = s.Member(0);
    auto* animator = m.gameObject().GetComponentInChildren<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The way is sqrt(3*3 + 1*1), about 3.16 units; the angle and the frame count below both
    // follow from this offset.
    const Vector2 goal = s.At(m) + Vector2{3, 1};
    s.Tap(m);
    s.Tap(goal);
    ASSERT_TRUE(m.IsCrawling());
    // atan2(1, 3) is about 18.43 degrees from the x axis. At rotation 0 the member points up, so
    // 90 is taken off, giving about -71.57.
    EXPECT_NEAR(m.transform().Rotation(), std::atan2(1.0f, 3.0f) * 57.29578f - 90, 0.01f)
        << "its up axis points at the target";
    // The distance covered in one frame at 60 frames per second.
    const float step = m.speed / 60;
    Vector2 last = s.At(m);
    int frames = 0;
    // The cap of 200 frames keeps a member that never arrives from hanging the test; the check
    // after the loop then reports it.
    while (m.IsCrawling() && frames < 200) {
        s.run.Frame();
        ++frames;
        float moved = Vector2::Distance(last, s.At(m));
        EXPECT_LE(moved, step + 1e-4f) << "frame " << frames << ": never faster than its speed";
        // The steady pace is checked only while more than one step remains, since the final move
        // may be shorter. The upper limit above holds for every frame.
        if (m.IsCrawling() && Vector2::Distance(s.At(m), goal) > step) {
            EXPECT_NEAR(moved, step, 1e-3f) << "frame " << frames << ": a steady crawl";
        }
        if (m.IsCrawling()) {
            EXPECT_TRUE(animator->GetBool(CockroachItem::IsMoving));
        }
        last = s.At(m);
    }
    EXPECT_FALSE(m.IsCrawling()) << "it arrives";
    // Arrival is judged on each axis separately, so the straight-line distance left may be
    // slightly more than Epsilon.
    EXPECT_LE(std::abs(s.At(m).x - goal.x), CockroachItem::Epsilon);
    EXPECT_LE(std::abs(s.At(m).y - goal.y), CockroachItem::Epsilon);
    // The tolerance of 2 frames allows for movement made inside Tap, before counting starts, and
    // for stopping within Epsilon of the goal.
    EXPECT_NEAR(frames, std::sqrt(10.0f) / step, 2) << "distance over speed";
    // The animator is checked one frame after arrival, which gives the flag time to follow the end
    // of the crawl.
    s.run.Frame();
    EXPECT_FALSE(animator->GetBool(CockroachItem::IsMoving));
    EXPECT_EQ(s.crew.Selected(), &m) << "it stays selected";

    // Tapping the selected member sends it the little way to the tapped point.
    const Vector2 nudge = s.At(m) + Vector2{0.2f, 0};
    s.Tap(nudge);
    EXPECT_TRUE(m.IsCrawling());
    s.run.FramesUntil([&] { return !m.IsCrawling(); }, 30);
    EXPECT_NEAR(s.At(m).x, nudge.x, CockroachItem::Epsilon);
}

TEST(CrewScenario, TwoMembersOnOnePadHoldItUntilBothLeave) {
    CrewRun s;
    CockroachButton& right = s.Pad("Right Pad");
    // Far enough apart on the pad that the second tap is not a tap on the first member.
    s.Send(s.Member(0), s.PadAt("Right Pad") + Vector2{-0.45f, 0});
    // Sending member 1 first moves the selection to it, while member 0 stays where it stopped on
    // the pad.
    s.Send(s.Member(1), s.PadAt("Right Pad") + Vector2{0.45f, 0});
    // Half a second for the hero to pick up speed before its velocity is read.
    s.run.Frames(30);
    EXPECT_EQ(right.CockroachCount(), 2);
    EXPECT_TRUE(right.IsClicked());
    EXPECT_GT(s.run.Velocity().x, 4.9f) << "the held pad runs the hero";

    // Going 2.5 units up takes the member off the pad; the two frames after it let the pad notice.
    s.Send(s.Member(0), s.At(s.Member(0)) + Vector2{0, 2.5f});
    s.run.Frames(2);
    EXPECT_EQ(right.CockroachCount(), 1);
    EXPECT_TRUE(right.IsClicked()) << "one member still stands on it";
    s.Send(s.Member(1), s.At(s.Member(1)) + Vector2{0, 2.5f});
    s.run.Frames(2);
    EXPECT_FALSE(right.IsClicked());
    s.run.Frames(30);
    EXPECT_LT(std::abs(s.run.Velocity().x), 0.5f) << "released: the hero stops";
}

TEST(CrewScenario, ADisabledPadIgnoresTheCrew) {
    CrewRun s;
    CockroachButton& jump = s.Pad("Jump Pad");
    jump.Disable();
    EXPECT_FALSE(s.run.Object("Jump Pad").ActiveSelf()) << "a disabled pad is hidden";
    // The hidden pad still has a position, so the member can be sent to the very place where an
    // enabled pad would react.
    s.Send(s.Member(0), s.PadAt("Jump Pad"));
    s.run.Frames(10);
    EXPECT_FALSE(jump.IsClicked());
    // Standing gives 0 and falling gives less, so only an upward move, as in a jump, would fail
    // here.
    EXPECT_LE(s.run.Velocity().y, 0) << "no jump from a disabled pad";
}

TEST(CrewScenario, AfterADeathOrAWinTapsAreIgnoredButCrawlsFinish) {
    // Both endings must treat the crew alike, so the same steps run for each, with a fresh scene
    // every time.
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "win" : "death");
        CrewRun s;
        CockroachItem& m = s.Member(0);
        const Vector2 goal = s.At(m) + Vector2{0, 2};
        s.Tap(m);
        s.Tap(goal);
        // The crawl has to be under way before the signal, or the check that it finishes would
        // prove nothing.
        ASSERT_TRUE(m.IsCrawling());
        // The signal is fired straight on the bus, so the crew's reaction is tested without having
        // to kill the hero or bring it to the win zone.
        if (win)
            s.Bus().Fire(Gameplay::Game::WinSignal{1, "0:01", 1.0f});
        else
            s.Bus().Fire(Gameplay::Game::DeathSignal{1, Gameplay::Game::WeaponType::Knife, 3});
        EXPECT_TRUE(s.crew.RoundEnded());
        EXPECT_TRUE(s.run.FramesUntil([&] { return !m.IsCrawling(); }, 120)) << "the crawl goes on";
        EXPECT_NEAR(s.At(m).y, goal.y, CockroachItem::Epsilon);

        // Member 1 is tapped because it is not selected: a tap that got through would change the
        // selection.
        s.Tap(s.Member(1));
        EXPECT_EQ(s.crew.Selected(), &m) << "no new selection";
        // Member 0 is still selected, so in a running round this tap on the ground would send it
        // off.
        s.Tap(s.At(m) + Vector2{1, 0});
        EXPECT_FALSE(m.IsCrawling()) << "no new crawl";
    }
}

TEST(CrewScenario, WhilePausedATapSelectsButSendsNobody) {
    CrewRun s;
    // Frames go on at scale 0 and input is still routed; only scaled time stands still.
    Engine::Time::SetTimeScale(0);
    s.Tap(s.Member(0));
    EXPECT_EQ(s.crew.Selected(), &s.Member(0)) << "selection works while paused";
    const Vector2 before = s.At(s.Member(0));
    const float facing = s.Member(0).transform().Rotation();
    s.Tap(before + Vector2{0, 2});
    s.run.Frames(10);
    EXPECT_FALSE(s.Member(0).IsCrawling());
    // Compared exactly, without a tolerance: a paused tap must not move the member at all.
    EXPECT_EQ(s.At(s.Member(0)), before);
    EXPECT_EQ(s.Member(0).transform().Rotation(), facing) << "it does not even turn";
    Engine::Time::SetTimeScale(1);
    s.Tap(before + Vector2{0, 2});
    EXPECT_TRUE(s.Member(0).IsCrawling()) << "resumed, the next tap sends it";
}

TEST(CrewScenario, AQuickTapBetweenTwoFramesSelectsAndSendsLikeALongOne) {
    CrewRun s;
    s.QuickTap(s.At(s.Member(1)));
    EXPECT_EQ(s.crew.Selected(), &s.Member(1));
    s.QuickTap(s.PadAt("Left Pad"));
    EXPECT_TRUE(s.Member(1).IsCrawling());
    // Reaching the pad shows that the quick tap carried its position as well as the press.
    ASSERT_TRUE(s.run.FramesUntil([&] { return s.Pad("Left Pad").IsClicked(); }, 120));
}

TEST(CrewScenario, ATapThatAButtonTakesNeitherSelectsNorSends) {
    CrewRun s;
    // A pause button lying over the first member, as a panel or the pause bar would.
    Engine::Scene& scene = s.run.Scene();
    auto& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& button = scene.CreateGameObject("Pause", &canvas.transform());
    auto& rect = button.AddComponent<Engine::RectTransform>();
    // With both anchors at the corner (0, 0), the anchored position can be given directly in the
    // screen pixels that WorldToScreenPoint returns.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetAnchoredPosition(s.ui.WorldToScreenPoint(s.At(s.Member(0))));
    rect.SetSizeDelta({120, 120});
    button.AddComponent<Engine::Image>();
    int clicks = 0;
    button.AddComponent<Engine::Button>().OnClick.AddListener([&] { ++clicks; });
    // One frame for the new button to start before it is tapped.
    s.run.Frame();

    s.Tap(s.Member(0));
    EXPECT_EQ(clicks, 1) << "the button took the tap";
    EXPECT_EQ(s.crew.Selected(), nullptr) << "and the member under it was not selected";

    s.Tap(s.Member(1));
    ASSERT_EQ(s.crew.Selected(), &s.Member(1));
    // Now somebody is selected, so the same tap could also leak through as a destination; the
    // first half could only show a leaked selection.
    s.Tap(s.At(s.Member(0)));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(s.Member(1).IsCrawling()) << "nor sent to the button";
}

// The replay's taps select two members and send each onto a pad, the second while the
// first is still crawling: the hero runs right and jumps.
TEST(CrewScenario, AReplayOfTapsDrivesTheHeroThroughTheCrew) {
    // Uses SandboxRun directly instead of CrewRun, so the replay is attached before this test runs
    // any frame.
    SandboxRun run(true);
    App::Replay::Load("content/replays/sandbox-crew.json").AttachTo(run.Game());
    auto& right = *run.Object("Right Pad").GetComponent<CockroachButton>();
    auto& jump = *run.Object("Jump Pad").GetComponent<CockroachButton>();
    auto& crew = *run.Scene().FindObjectOfType<CockroachContainer>(true);
    const float startX = run.Position().x;
    // Crawling together and jumping are passing states that may be over by frame 90, so each is
    // looked for after every frame and remembered.
    bool bothCrawling = false, jumped = false;
    run.Frames(90, [&] {
        bothCrawling =
            bothCrawling || (crew.Cockroaches()[0]->IsCrawling() && crew.Cockroaches()[1]->IsCrawling());
        jumped = jumped || run.Velocity().y > 1;
    });
    EXPECT_TRUE(bothCrawling) << "two members crawl at once";
    EXPECT_TRUE(right.IsClicked());
    EXPECT_TRUE(jump.IsClicked());
    EXPECT_TRUE(jumped);
    EXPECT_GT(run.Position().x, startX + 3) << "the hero ran right";
    EXPECT_EQ(crew.Selected(), crew.Cockroaches()[2]) << "the last tap selected the third member";
}

// The head of a member crawling over the place on the screen where the gameplay camera
// shows the win zone notices it (once); a scene with a third camera turns the heads off.
TEST(CrewScenario, AHeadOverTheWinZonesPlaceOnScreenNoticesIt) {
    for (bool thirdCamera : {false, true}) {
        SCOPED_TRACE(thirdCamera ? "three cameras" : "two cameras");
        // The run with three cameras logs errors on purpose. Quiet mode is on while they are
        // expected, and the capture, made before the scene, can count those logged at start.
        Engine::Log::SetQuiet(true);
        Engine::Log::Capture log;
        // The heads count the cameras when they start.
        CrewRun s([&](Engine::Scene& scene) {
            // A culling mask of 0 makes this camera draw nothing; it matters only by being
            // counted.
            if (thirdCamera)
                scene.CreateGameObject("Stray Camera").AddComponent<Engine::Camera>().SetCullingMask(0);
        });
        CockroachItem& m = s.Member(0);
        auto* head = m.gameObject().GetComponentInChildren<Gameplay::Game::View::CockroachHead>();
        ASSERT_NE(head, nullptr);
        auto& gameplay = *s.run.Object("Main Camera").GetComponent<Engine::Camera>();
        const Vector2 zone = s.run.Object("Win Zone").transform().Position() + Vector2{0, 0.8f};
        // The two cameras see different spaces, so the zone is taken to a screen point by the
        // gameplay camera and from there to the crew's space by the UI camera. The member then
        // crawls to the spot that covers the zone on screen.
        s.Send(m, s.ui.ScreenToWorldPoint(gameplay.WorldToScreenPoint(zone)));
        s.run.Frames(2);
        Engine::Log::SetQuiet(false);
        // The same flag is set in both runs: by noticing the zone with two cameras, and by the
        // head being switched off with three.
        EXPECT_EQ(head->Eaten(), true) << "noticed, or switched off";
        // The fourth member is inactive, so its head never starts and adds no line: three errors,
        // not four.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Scene should contains only two cameras"),
                  thirdCamera ? 3 : 0)
            << "one line per head of the three members taking part";
        if (!thirdCamera) {
            auto* other =
                s.Member(1).gameObject().GetComponentInChildren<Gameplay::Game::View::CockroachHead>();
            EXPECT_FALSE(other->Eaten()) << "a head that stayed away saw nothing";
        }
    }
}
