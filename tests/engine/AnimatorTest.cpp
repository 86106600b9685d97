/*
 * Drives animators through time and checks the state they are in and the sprite they show. A
 * controller is read from JSON or a named asset and given to an animator that sits beside a sprite
 * renderer. Tests then set parameters and call Step, which advances the time, takes at most one
 * transition and puts the current frame on the renderer. Parameters keep their values between
 * steps, so the order of calls within a test matters. The rest covers warnings for wrong
 * parameters and errors for faulty assets.
 */
#include "engine/anim/Animator.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
// Evaluated while compiling, so the hash must stay constexpr. Ids are plain ints: the unsigned
// hash 3826002220 is above the int range and wraps to -468965076, which makes negative ids normal.
static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu), "32-bit FNV-1a");
// Names are case-sensitive.
static_assert(Animator::StringToHash("speed") != Animator::StringToHash("Speed"));

// Frames become tiny distinct textures named after the art, so no art files are read.
Sprite StubSprite(const std::string& art) {
    // The art name becomes the texture's name, which is what Shown() reads back to tell frames
    // apart.
    return Sprite(
        Texture::FromSvgText(R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"/>)", art));
}

// Members are initialised in the order they are declared, and each one below needs an earlier one:
// the object comes from the scene, the components from the object. They are references into the
// scene, so reordering them would use objects that do not exist yet.
struct Fixture {
    Scene scene{"Anim"};
    GameObject& go = scene.CreateGameObject("roach");
    SpriteRenderer& renderer = go.AddComponent<SpriteRenderer>();
    Animator& animator = go.AddComponent<Animator>();

    explicit Fixture(std::shared_ptr<const AnimatorController> controller) {
        animator.SetController(std::move(controller));
    }
    // A state without frames may leave the renderer with no sprite; that reads as an empty name.
    std::string Shown() const { return renderer.GetSprite() ? renderer.GetSprite().Name() : ""; }
};

std::shared_ptr<const AnimatorController> Parse(const std::string& json) {
    return AnimatorController::Parse(json, "test.json", StubSprite);
}

} // namespace

TEST(Animator, HeroStatesFollowTheSimulationsParameters) {
    Log::SetQuiet(true);
    Fixture f(AnimatorController::Load("hero"));
    Log::SetQuiet(false);
    const int speed = Animator::StringToHash("speed"), ground = Animator::StringToHash("isOnGround"),
              crouch = Animator::StringToHash("crouch"), activate = Animator::StringToHash("activate");
    // The rows are one continuous run on one animator, not separate cases: each starts with the
    // state and parameters left by the row before. Speed stays 1 from the second row on, so
    // landing gives "idle" first and "run" a step later. The same leftover speed leads to "run"
    // after the activation, where an unspent trigger would have led to "activate" again.
    struct Step {
        const char* what;
        std::function<void(Animator&)> set;
        float seconds;
        const char* state;
    } steps[] = {
        {"starts idle", [](Animator&) {}, 0.02f, "idle"},
        {"steering runs", [&](Animator& a) { a.SetFloat(speed, 1); }, 0.02f, "run"},
        {"leaving the ground", [&](Animator& a) { a.SetBool(ground, false); }, 0.02f, "air"},
        {"air stays air", [&](Animator& a) { a.SetFloat(Animator::StringToHash("verticalVelocity"), -3); },
         0.02f, "air"},
        {"landing goes through idle", [&](Animator& a) { a.SetBool(ground, true); }, 0.02f, "idle"},
        {"... then runs on", [](Animator&) {}, 0.02f, "run"},
        {"crouching while running", [&](Animator& a) { a.SetBool(crouch, true); }, 0.02f, "crouch"},
        {"standing up", [&](Animator& a) { a.SetBool(crouch, false); }, 0.02f, "idle"},
        {"activating from anywhere", [&](Animator& a) { a.SetTrigger(activate); }, 0.02f, "activate"},
        {"activation plays out", [](Animator&) {}, 0.1f, "activate"},
        {"... and returns to idle", [](Animator&) {}, 0.2f, "idle"},
        {"the trigger was used up", [](Animator&) {}, 0.02f, "run"},
        {"stopping", [&](Animator& a) { a.SetFloat(speed, 0); }, 0.02f, "idle"},
        {"crouching from idle", [&](Animator& a) { a.SetBool(crouch, true); }, 0.02f, "crouch"},
        {"falling while crouched", [&](Animator& a) { a.SetBool(ground, false); }, 0.02f, "air"},
    };
    for (const auto& s : steps) {
        s.set(f.animator);
        f.animator.Step(s.seconds);
        EXPECT_EQ(f.animator.CurrentStateName(), s.state) << s.what;
    }
    // The sprite is named after the art file, possibly with a folder in front, so the end of the
    // name is compared.
    EXPECT_TRUE(f.Shown().ends_with("hero_air.svg"))
        << "the state's frame is on the renderer, not " << f.Shown();
}

TEST(Animator, CrewCrawlsWhileMovingAndCelebratesOnWin) {
    Fixture f(AnimatorController::Load("crew"));
    // Giving the animator its controller enters the default state; no Step is needed for that.
    EXPECT_EQ(f.animator.CurrentStateName(), "idle");
    f.animator.SetBool("isMoving", true);
    f.animator.Step(0.01f);
    EXPECT_EQ(f.animator.CurrentStateName(), "crawl");
    f.animator.SetTrigger("Win");
    f.animator.Step(0.01f);
    f.animator.SetBool("isMoving", false);
    f.animator.Step(0.01f);
    EXPECT_EQ(f.animator.CurrentStateName(), "win") << "win has no way out";
}

TEST(Animator, ATriggerWaitsUntilATransitionTestsIt) {
    // Without a "defaultState" the first state listed, c, is the one to start in.
    Fixture f(Parse(R"({ "version": 1,
        "parameters": [ { "name": "go", "type": "trigger" }, { "name": "back", "type": "bool" } ],
        "states": [ { "name": "c" }, { "name": "a" }, { "name": "b" } ],
        "transitions": [ { "from": "c", "to": "a", "when": ["back"] },
                         { "from": "a", "to": "b", "when": ["go"] },
                         { "from": "b", "to": "a", "when": ["back"] } ] })"));
    f.animator.SetTrigger("go");
    f.animator.Step(0.1f);
    EXPECT_EQ(f.animator.CurrentStateName(), "c") << "nothing in c tests the trigger";
    f.animator.SetBool("back", true);
    f.animator.Step(0.1f);
    EXPECT_EQ(f.animator.CurrentStateName(), "a") << "one transition a frame";
    f.animator.Step(0.1f);
    EXPECT_EQ(f.animator.CurrentStateName(), "b") << "the waiting trigger fires";
    // The first of these steps goes from b to a, because "back" still holds. The second would go
    // on to b if "go" were still set, so it is needed to show that the trigger was spent.
    f.animator.Step(0.1f);
    f.animator.Step(0.1f);
    EXPECT_EQ(f.animator.CurrentStateName(), "a") << "consumed: it does not fire twice";

    f.animator.SetTrigger("go");
    f.animator.ResetTrigger(Animator::StringToHash("go"));
    f.animator.Step(0.1f);
    EXPECT_EQ(f.animator.CurrentStateName(), "a") << "a reset trigger is gone";
}

TEST(Animator, FramesAdvanceAtTheStateRateAndOneShotStatesHoldTheLast) {
    Fixture f(Parse(R"({ "version": 1,
        "parameters": [ { "name": "stop", "type": "bool" } ],
        "states": [ { "name": "spin", "fps": 10, "frames": ["s0", "s1", "s2"] },
                    { "name": "once", "fps": 10, "loop": false, "frames": ["o0", "o1"] } ],
        "transitions": [ { "from": "spin", "to": "once", "when": ["stop"] } ] })"));
    // The first entry is taken before any Step: the first frame is on show as soon as the
    // controller is set. At 10 frames a second each step of 0.1 s moves one frame on, and the
    // fourth wraps round to s1 after s0.
    std::vector<std::string> shown{f.Shown()};
    for (int i = 0; i < 4; ++i) {
        f.animator.Step(0.1f);
        shown.push_back(f.Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"s0", "s1", "s2", "s0", "s1"}));
    f.animator.SetBool("stop", true);
    f.animator.Step(0.01f);
    EXPECT_EQ(f.Shown(), "o0") << "a new state starts at its first frame";
    // The time in the new state starts at 0 on entry, so these steps make 0.5 s, or 5 frames. With
    // 2 frames in the state that is 2.5 passes: the normalised time runs on past 1 while the
    // picture stays on the last frame.
    for (int i = 0; i < 5; ++i)
        f.animator.Step(0.1f);
    EXPECT_EQ(f.Shown(), "o1");
    EXPECT_NEAR(f.animator.NormalizedTime(), 2.5f, 1e-3f);

    f.animator.SetSpeed(0);
    // Ten seconds would add 50 passes at normal speed.
    f.animator.Step(10);
    EXPECT_NEAR(f.animator.NormalizedTime(), 2.5f, 1e-3f) << "speed 0 freezes it";
}

TEST(Animator, AnyStateTransitionsDoNotRestartTheirOwnTargetUnlessAsked) {
    auto json = [](bool toSelf) {
        return std::string(R"({ "version": 1, "parameters": [ { "name": "hot", "type": "bool" } ],
            "states": [ { "name": "idle" }, { "name": "burn", "fps": 10, "frames": ["b0", "b1", "b2"] } ],
            "transitions": [ { "from": "any", "to": "burn", "when": ["hot"], "toSelf": )") +
               (toSelf ? "true" : "false") + "} ] }";
    };
    for (bool toSelf : {false, true}) {
        Fixture f(Parse(json(toSelf)));
        f.animator.SetBool("hot", true);
        // This step enters burn at time 0. The next one covers 0.15 s, which at 10 frames a second
        // is frame 1, "b1". With toSelf the condition, still true, fires again in that step and
        // puts the state back to "b0".
        f.animator.Step(0.01f);
        f.animator.Step(0.15f);
        EXPECT_EQ(f.animator.CurrentStateName(), "burn");
        EXPECT_EQ(f.Shown(), toSelf ? "b0" : "b1") << "toSelf " << toSelf;
    }
}

TEST(Animator, UnknownOrMistypedParametersWarnOncePerName) {
    Fixture f(Parse(R"({ "version": 1, "parameters": [ { "name": "moving", "type": "bool" } ],
                         "states": [ { "name": "idle" } ] })"));
    // The capture sees messages even while the log is quiet, so warnings can be counted without
    // printing them.
    Log::Capture capture;
    Log::SetQuiet(true);
    f.animator.SetBool("nope", true);
    f.animator.SetBool("nope", true);
    // The name exists but is a bool, which gives a different warning from an unknown name. The
    // parameter stays usable: the correct call after it still takes effect.
    f.animator.SetFloat("moving", 1);
    f.animator.SetBool("moving", true);
    Log::SetQuiet(false);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no parameter"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'moving' is a bool parameter"), 1);
    EXPECT_TRUE(f.animator.GetBool(Animator::StringToHash("moving")));
}

TEST(AnimatorController, BadAssetsNameTheFaultyEntry) {
    const std::string states = R"("states": [ { "name": "idle" }, { "name": "run" } ])";
    const std::string params =
        R"("parameters": [ { "name": "speed", "type": "float" }, { "name": "go", "type": "trigger" } ])";
    // Wraps the rest in an otherwise valid document with two states, a float and a trigger, so the
    // rest brings in the one fault. It has to start with a comma, since it follows the states
    // list.
    auto doc = [&](const std::string& rest) {
        return "{ \"version\": 1, " + params + ", " + states + rest + " }";
    };
    // The error is a fragment the message has to contain, mostly the path of the entry or the
    // unknown name, and not the whole text.
    struct Case {
        std::string json;
        const char* error;
    } cases[] = {
        {R"({ "version": 2, "states": [ { "name": "idle" } ] })", "version"},
        {R"({ "version": 1, "states": [] })", "at least one state"},
        {R"({ "version": 1, "states": [ { "name": "a" }, { "name": "a" } ] })", "second state named 'a'"},
        {R"({ "version": 1, "states": [ { "name": "a", "fps": 0 } ] })", "states[0].fps"},
        {R"({ "version": 1, "parameters": [ { "name": "x", "type": "int" } ], "states": [ { "name": "a" } ] })",
         "parameters[0].type"},
        {doc(R"(, "transitions": [ { "from": "idle", "to": "fly", "when": ["go"] } ])"),
         "no state named 'fly'"},
        {doc(R"(, "transitions": [ { "from": "idle", "to": "run", "when": ["jump"] } ])"),
         "no parameter named 'jump'"},
        {doc(R"(, "transitions": [ { "from": "idle", "to": "run", "when": ["speed"] } ])"), "needs > or <"},
        {doc(R"(, "transitions": [ { "from": "idle", "to": "run", "when": ["speed > fast"] } ])"),
         "expected a number"},
        {doc(R"(, "transitions": [ { "from": "idle", "to": "run", "when": ["!go"] } ])"),
         "cannot be negated"},
        {doc(R"(, "transitions": [ { "from": "idle", "to": "run" } ])"), "transitions[0]: needs"},
        {doc(R"(, "defaultState": "sleep")"), "defaultState"},
        {R"({ "version": 1, "states": [ { "name": "a", "frames": [""] } ] })", "states[0].frames[0]"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.json);
            // A non-fatal failure, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            // The message has to name the file as well as the entry, or a fault could not be
            // traced when many assets are loaded.
            std::string what = e.what();
            EXPECT_NE(what.find("test.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << "wanted '" << c.error << "' in: " << what;
        }
    }
    // A name with a relative path and a name without an asset end in the same exception type as
    // faulty content, so callers need one handler.
    EXPECT_THROW(AnimatorController::Load("../settings"), ContentError);
    EXPECT_THROW(AnimatorController::Load("no_such_animator"), ContentError);
}

// Frames in which nothing can change are not asked again, but each way the state can be
// left still is: a parameter that changes after many still frames (set to the same value
// meanwhile), and an exit time that arrives with no parameter touched.
TEST(Animator, AStateLeftAfterManyStillFramesByAChangeOrByItsExitTime) {
    Fixture f(Parse(R"({ "version": 1,
        "parameters": [ { "name": "speed", "type": "float" }, { "name": "up", "type": "bool" },
                        { "name": "hit", "type": "trigger" } ],
        "states": [ { "name": "idle", "frames": ["i1", "i2"], "fps": 10 }, { "name": "run" },
                    { "name": "jump" }, { "name": "hurt" }, { "name": "rest" } ],
        "transitions": [ { "from": "idle", "to": "run", "when": ["speed > 0.5"] },
                         { "from": "run", "to": "jump", "when": ["up"] },
                         { "from": "jump", "to": "rest", "when": [] , "exitTime": 0 },
                         { "from": "any", "to": "hurt", "when": ["hit"] },
                         { "from": "hurt", "to": "rest", "when": ["up"], "exitTime": 2 } ] })"));
    const int speed = Animator::StringToHash("speed");
    // Runs steps of 0.05 s and calls `each` before every one of them, which lets a test set a
    // parameter again and again to the value it already has.
    auto still = [&](
                     int frames, const std::function<void()>& each = [] {}) {
        for (int i = 0; i < frames; ++i) {
            each();
            f.animator.Step(0.05f);
        }
    };
    // 0.25 is below the 0.5 that the transition asks for, so idle must hold for all 30 steps. The
    // 1.5 s make 15 frames, and 15 modulo 2 is frame 1.
    still(30, [&] { f.animator.SetFloat(speed, 0.25f); });
    EXPECT_EQ(f.animator.CurrentStateName(), "idle");
    EXPECT_EQ(f.animator.FrameIndex(), 1)
        << "1.5 s at 10 a second: the frames still move on while nothing else can";
    // The first real change after the still frames has to be noticed by the very next step.
    f.animator.SetFloat(speed, 0.75f);
    f.animator.Step(0.05f);
    EXPECT_EQ(f.animator.CurrentStateName(), "run");
    still(30, [&] { f.animator.SetBool("up", false); });
    f.animator.SetBool("up", true);
    f.animator.Step(0.05f);
    EXPECT_EQ(f.animator.CurrentStateName(), "jump");
    // Jump's own way to rest asks for no parameter and has an exit time of 0, and it is listed
    // before the any-state transition. Hurt is reached all the same, so any-state transitions come
    // before those of the current state.
    f.animator.SetTrigger("hit");
    f.animator.Step(0.05f);
    EXPECT_EQ(f.animator.CurrentStateName(), "hurt") << "an any-state transition after still frames";
    still(30); // "up" still holds: only the exit time keeps hurt, and it passes with no change
    EXPECT_EQ(f.animator.CurrentStateName(), "rest");
}
