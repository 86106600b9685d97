/*
 * Drives scenes by hand, one pass at a time, and checks which component hooks run, in what order
 * and in which frame. Recorder components write their hooks into a shared log, Frame runs the
 * passes of one frame in order, and the tests compare the log with the exact sequence expected,
 * often clearing it between steps. Other tests check the arithmetic of parented transforms, hold
 * the scene's kept state against a fresh walk of the tree, and step routines through waits and
 * nesting.
 */
#include "engine/Log.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// Records every hook it receives as "<name>.<Hook>".
struct Recorder : Component {
    // The log is borrowed, not owned. The tests declare it before the scene, so it outlives the
    // components that write into it.
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void Awake() override { log->push_back(name + ".Awake"); }
    void OnEnable() override { log->push_back(name + ".OnEnable"); }
    void Start() override { log->push_back(name + ".Start"); }
    void Update() override { log->push_back(name + ".Update"); }
    void LateUpdate() override { log->push_back(name + ".LateUpdate"); }
    void OnDisable() override { log->push_back(name + ".OnDisable"); }
    void OnDestroy() override { log->push_back(name + ".OnDestroy"); }
    std::vector<std::string>* log;
    std::string name;
};

// StartPending comes first so that a component has started before its first Update, and EndFrame
// comes last because it carries out the destructions asked for during the frame. Tests that must
// look at the state between two passes call them singly instead.
void Frame(Scene& s) {
    s.StartPending();
    s.Update();
    s.RunRoutines(1.0f / 60, 1.0f / 60);
    s.LateUpdate();
    s.EndFrame();
}

using Log_ = std::vector<std::string>;

} // namespace

TEST(SceneLifecycle, HooksRunInOrderAcrossFramesAndDestruction) {
    Log_ log;
    Scene scene("Test");
    auto& go = scene.CreateGameObject("a");
    go.AddComponent<Recorder>(&log, "a");
    // Awake and OnEnable run inside AddComponent, while Start waits for the next StartPending.
    EXPECT_EQ(log, (Log_{"a.Awake", "a.OnEnable"}));
    Frame(scene);
    Frame(scene);
    // Destroy hides the object from Find at once, but the object itself goes only in EndFrame.
    scene.Destroy(go);
    EXPECT_EQ(scene.Find("a"), nullptr) << "a destroyed object is no longer found";
    scene.EndFrame();
    EXPECT_EQ(log, (Log_{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                         "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(SceneLifecycle, HeldWakeUpsRunAfterInjectionInCreationOrder) {
    Log_ log;
    Scene scene("Test");
    // From here until ReleaseAwake, adding a component runs no hooks, so the whole tree can be
    // built first.
    scene.HoldAwake();
    auto& a = scene.CreateGameObject("a");
    a.AddComponent<Recorder>(&log, "a");
    auto& b = scene.CreateGameObject("b", &a.transform());
    b.AddComponent<Recorder>(&log, "b");
    auto& hidden = scene.CreateGameObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(&log, "hidden");
    EXPECT_TRUE(log.empty());
    scene.ReleaseAwake();
    // Each component gets its Awake and OnEnable together before the next one is woken; it is not
    // all the Awakes followed by all the OnEnables.
    EXPECT_EQ(log, (Log_{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    hidden.SetActive(true);
    EXPECT_EQ(log, (Log_{"hidden.Awake", "hidden.OnEnable"})) << "an inactive object wakes on activation";
}

TEST(SceneLifecycle, DeactivationStopsUpdatesOfTheWholeSubtree) {
    Log_ log;
    Scene scene("Test");
    auto& parent = scene.CreateGameObject("p");
    auto& child = scene.CreateGameObject("c", &parent.transform());
    child.AddComponent<Recorder>(&log, "c");
    Frame(scene);
    log.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child keeps its own flag and is off only through its parent, which is why activating the
    // parent alone brings it back.
    EXPECT_TRUE(child.ActiveSelf());
    Frame(scene);
    EXPECT_EQ(log, (Log_{"c.OnDisable"}));
    log.clear();
    parent.SetActive(true);
    Frame(scene);
    EXPECT_EQ(log, (Log_{"c.OnEnable", "c.Update", "c.LateUpdate"})) << "Awake and Start run once only";
}

TEST(SceneLifecycle, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override { gameObject().scene().Destroy(*victim); }
    };
    Log_ log;
    Scene scene("Test");
    // The killer is created before the victim, so its Update runs first and the victim's turn is
    // still to come when it is destroyed.
    auto& killer = scene.CreateGameObject("k").AddComponent<Killer>();
    auto& victim = scene.CreateGameObject("v");
    victim.AddComponent<Recorder>(&log, "v");
    killer.victim = &victim;
    Ref<GameObject> ref(&victim);
    // The passes are called singly here because the reference has to be checked between Update and
    // EndFrame.
    scene.StartPending();
    scene.Update();
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    scene.LateUpdate();
    scene.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (Log_{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy"}))
        << "a destroyed component is not updated in the frame it was destroyed";
}

TEST(SceneLifecycle, DestroyingParentAndChildTogetherRunsOnDestroyOnce) {
    Log_ log;
    Scene scene("Test");
    auto& p = scene.CreateGameObject("p");
    auto& c = scene.CreateGameObject("c", &p.transform());
    c.AddComponent<Recorder>(&log, "c");
    // The child is asked for by itself and again as part of its parent's subtree, so it is due for
    // destruction twice in the same frame.
    scene.Destroy(c);
    scene.Destroy(p);
    scene.EndFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(SceneLifecycle, DestroyImmediateFreesAtOnce) {
    Log_ log;
    Scene scene("Test");
    auto& go = scene.CreateGameObject("go");
    go.AddComponent<Recorder>(&log, "go");
    Ref<GameObject> ref(&go);
    // No EndFrame follows: the hooks, the freeing and the clearing of the reference must all have
    // happened when this call returns.
    scene.DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(log.back(), "go.OnDestroy");
}

TEST(SceneLifecycle, DestroyingOneComponentKeepsTheObject) {
    Log_ log;
    Scene scene("Test");
    auto& go = scene.CreateGameObject("go");
    auto& r = go.AddComponent<Recorder>(&log, "r");
    scene.Destroy(r);
    // A destroyed component is hidden from GetComponent straight away, while the object's
    // component list is checked only after EndFrame.
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    scene.EndFrame();
    EXPECT_TRUE(go.Components().empty());
    // Runs one more frame to show that no pass still calls the removed component: OnDestroy must
    // remain its last entry.
    Frame(scene);
    EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST(SceneLifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Log_ log;
    Scene scene("Test");
    // The thrower is created first, so its exception comes before the recorder's Update and would
    // cut it off if it ended the pass.
    scene.CreateGameObject("t").AddComponent<Thrower>();
    scene.CreateGameObject("r").AddComponent<Recorder>(&log, "r");
    Log::Capture capture;
    // The message must still reach the capture while the log is quiet. The setting is static, so
    // it is switched back right after the frame, or it would carry over into other tests.
    Log::SetQuiet(true);
    Frame(scene);
    Log::SetQuiet(false);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "r.Update"), log.end());
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    Scene scene("Test");
    auto& parent = scene.CreateGameObject("p");
    parent.transform().SetLocalPosition({10, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2});
    auto& child = scene.CreateGameObject("c");
    child.transform().SetPosition({10, 4});
    child.transform().SetParent(&parent.transform());
    EXPECT_NEAR(child.transform().Position().x, 10, 1e-4);
    EXPECT_NEAR(child.transform().Position().y, 4, 1e-4);
    EXPECT_NEAR(child.transform().LocalPosition().x, 2, 1e-4) << "(0,4) relative, rotated -90 and halved";
    EXPECT_NEAR(child.transform().LocalPosition().y, 0, 1e-4);
    // The child's local (2, 0) is doubled to (4, 0), turned by 90 degrees to (0, 4) and added to
    // the parent's new origin, giving (0, 4).
    parent.transform().SetLocalPosition({0, 0});
    EXPECT_NEAR(child.transform().Position().y, 4, 1e-4) << "a child moves with its parent";
    EXPECT_NEAR(child.transform().Position().x, 0, 1e-4);
    // Leaving the parent keeps the world position and puts the child last among the roots.
    child.transform().SetParent(nullptr);
    EXPECT_EQ(scene.RootObjects().back(), &child);
    EXPECT_NEAR(child.transform().Position().y, 4, 1e-4);
    // A transform under itself would make a loop that a walk up the parents could not leave.
    EXPECT_THROW(parent.transform().SetParent(&parent.transform()), std::logic_error);
}

TEST(Transform, WorldPositionUnderAPlainParentIsTheGeneralWalksBitForBit) {
    // The shortcut under an unturned unit-scale parent must give the very floats the general walk
    // gives (signed zeros, large and tiny values), or the level's motion drifts from its replays.
    Scene scene("Test");
    auto& grand = scene.CreateGameObject("g");
    auto& parent = scene.CreateGameObject("p");
    auto& child = scene.CreateGameObject("c");
    parent.transform().SetParent(&grand.transform());
    child.transform().SetParent(&parent.transform());
    // Values near the top of the float range overflow when added: 3e38 plus 3e38 is infinite, and
    // both routes must agree on that too.
    const float values[] = {0.0f, -0.0f, 1e-30f, -3.25f, 0.1f, 1234.567f, -1e7f, 3e38f};
    const float turns[] = {0.0f, -0.0f, 30.0f};
    // Only the first scale, with no turn, fits the shortcut. The stretched and mirrored scales and
    // the 30 degree turn must go the general way.
    const Vector2 scales[] = {{1, 1}, {1, 2}, {-1, 1}};
    // Compares bits because == would take 0.0 and -0.0 for equal, and a NaN as different from
    // itself.
    auto same = [](Vector2 a, Vector2 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
    };
    for (bool rooted : {true, false}) {
        parent.transform().SetParent(rooted ? nullptr : &grand.transform(), false);
        // Under the turned grandparent, even a parent with no turn and unit scale of its own is
        // turned in the world, so looking at the parent's local values alone is not enough.
        grand.transform().SetLocalRotation(rooted ? 0.0f : 20.0f);
        for (float turn : turns)
            for (Vector2 scale : scales)
                for (float a : values)
                    for (float b : values) {
                        Transform& p = parent.transform();
                        p.SetLocalRotation(turn);
                        p.SetLocalScale(scale);
                        p.SetLocalPosition({a, -b});
                        child.transform().SetLocalPosition({b, a});
                        // The child's world position is its local point taken through the parent.
                        // The second half of the loop goes the other way, setting a world position
                        // and reading back the local one.
                        EXPECT_TRUE(same(child.transform().Position(), p.TransformPoint({b, a})))
                            << a << ", " << b << " turn " << turn << " rooted " << rooted;
                        child.transform().SetPosition({-a, b});
                        EXPECT_TRUE(same(child.transform().LocalPosition(), p.InverseTransformPoint({-a, b})))
                            << a << ", " << b << " turn " << turn << " rooted " << rooted;
                    }
    }
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates) {
    Log_ log;
    Scene scene("Test");
    auto& off = scene.CreateGameObject("off");
    off.SetActive(false);
    auto& go = scene.CreateGameObject("go");
    go.AddComponent<Recorder>(&log, "go");
    log.clear();
    go.transform().SetParent(&off.transform());
    // The hook fires within SetParent itself, as no frame is run in between.
    EXPECT_EQ(log, (Log_{"go.OnDisable"}));
}

// What the scene keeps instead of walking (each object's active-in-hierarchy state, its
// answers to searches by type) against the walk it stands for, over a run of
// activations, re-parentings, re-orderings, new children and parts added and destroyed.
TEST(SceneLifecycle, KeptStateMatchesAFreshWalkAfterEveryChange) {
    struct Part : Component {};
    Scene scene("Test");
    // The bare pointers stay valid because only parts are destroyed in this test, never objects.
    std::vector<GameObject*> all;
    for (const char* name : {"a", "b", "c", "d", "e"})
        all.push_back(&scene.CreateGameObject(name));
    auto activeByWalk = [](const GameObject& go) {
        for (const Transform* t = &go.transform(); t; t = t->Parent())
            if (!t->gameObject().ActiveSelf())
                return false;
        return true;
    };
    // Goes through the roots in their order and through each subtree in turn, so it fixes the
    // order of the answers as well as their content.
    auto partsByWalk = [&](bool includeInactive) {
        std::vector<Part*> out;
        for (GameObject* root : scene.RootObjects())
            for (Part* p : root->GetComponentsInChildren<Part>(includeInactive))
                out.push_back(p);
        return out;
    };
    // The seed is fixed, so a failure comes back at the same step on each run.
    unsigned seed = 12345;
    auto next = [&](std::size_t n) {
        // Unsigned arithmetic wraps without harm. The result is taken from the upper bits because
        // the low bits of such a generator repeat in very short cycles.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>((seed >> 16) % n);
    };
    for (int step = 0; step < 600; ++step) {
        GameObject& go = *all[next(all.size())];
        switch (next(6)) {
        case 0:
            go.SetActive(!go.ActiveSelf());
            break;
        case 1: {
            GameObject& parent = *all[next(all.size())];
            // Hanging an object under itself or one of its own descendants would close a loop, so
            // in that case it becomes a root instead.
            if (&parent == &go || parent.transform().IsChildOf(go.transform()))
                go.transform().SetParent(nullptr);
            else
                go.transform().SetParent(&parent.transform(), next(2) == 0);
            break;
        }
        case 2:
            go.transform().SetAsLastSibling();
            break;
        case 3:
            // The limit of twelve keeps the tree small, so the random steps keep hitting the same
            // objects and states pile up on each other.
            if (all.size() < 12)
                all.push_back(&scene.CreateGameObject("new", &go.transform()));
            break;
        case 4:
            go.AddComponent<Part>();
            break;
        default:
            if (auto* part = go.GetComponent<Part>())
                scene.Destroy(*part);
            // The frame is ended only about half the time, so the checks below also run while
            // destroyed parts are still waiting to be removed.
            if (next(2) == 0)
                scene.EndFrame();
        }
        for (const GameObject* o : all)
            ASSERT_EQ(o->ActiveInHierarchy(), activeByWalk(*o)) << o->Name() << " after step " << step;
        for (bool includeInactive : {false, true}) {
            auto walked = partsByWalk(includeInactive);
            ASSERT_EQ(scene.FindObjectsOfType<Part>(includeInactive), walked) << "after step " << step;
            // The single search must give the first of the full list, or null when there is none.
            ASSERT_EQ(scene.FindObjectOfType<Part>(includeInactive),
                      walked.empty() ? nullptr : walked.front());
        }
    }
}

// A component may leave the update pass while it has nothing to do and come back in its
// place among the others: during the pass it runs at once if its place is still ahead.
TEST(SceneLifecycle, ComponentsLeaveAndRejoinTheUpdatePassInCreationOrder) {
    struct Sleeper : Recorder {
        using Recorder::Recorder;
        void Sleep(bool asleep) { SetUpdating(!asleep); }
    };
    struct Waker : Recorder {
        using Recorder::Recorder;
        std::vector<Sleeper*> wake;
        void Update() override {
            Recorder::Update();
            // The list is cleared afterwards, so the sleepers are woken in one Update only and can
            // be put to sleep again later.
            for (Sleeper* s : wake)
                s->Sleep(false);
            wake.clear();
        }
    };
    Log_ log;
    Scene scene("Test");
    auto& early = scene.CreateGameObject("e").AddComponent<Sleeper>(&log, "e");
    auto& waker = scene.CreateGameObject("w").AddComponent<Waker>(&log, "w");
    auto& late = scene.CreateGameObject("l").AddComponent<Sleeper>(&log, "l");
    auto updates = [&] {
        Log_ out;
        // The dot matters: "e.LateUpdate" ends in "Update" but not in ".Update", so late updates
        // are left out.
        for (const auto& line : log)
            if (line.ends_with(".Update"))
                out.push_back(line);
        log.clear();
        return out;
    };
    Frame(scene);
    EXPECT_EQ(updates(), (Log_{"e.Update", "w.Update", "l.Update"}));
    early.Sleep(true);
    late.Sleep(true);
    Frame(scene);
    Frame(scene);
    EXPECT_EQ(updates(), (Log_{"w.Update", "w.Update"}));
    waker.wake = {&early, &late};
    Frame(scene);
    EXPECT_EQ(updates(), (Log_{"w.Update", "l.Update"})) << "the pass had already passed e";
    Frame(scene);
    EXPECT_EQ(updates(), (Log_{"e.Update", "w.Update", "l.Update"}));
    late.Sleep(true);
    late.Sleep(false); // within one frame: it never left
    // Two reasons not to run overlap here: the object goes inactive, then its component falls
    // asleep, and they are lifted in the same order. It must come back exactly once, in its old
    // place.
    early.gameObject().SetActive(false);
    early.Sleep(true);
    early.gameObject().SetActive(true);
    early.Sleep(false);
    Frame(scene);
    EXPECT_EQ(updates(), (Log_{"e.Update", "w.Update", "l.Update"}));
}

// The scene skips components that cannot start or run until something changes (an
// object activated, itself or by a parent, a component enabled or added): each such
// change must bring them back, in creation order, at the same frame as a full walk would.
TEST(SceneLifecycle, ComponentsThatCouldNotRunComeBackWhenTheirObjectOrFlagChanges) {
    struct Switch : Recorder {
        using Recorder::Recorder;
        std::vector<std::function<void()>> onStart, onUpdate, onLate;
        void Start() override {
            Recorder::Start();
            // The list is emptied before its actions run, so each runs once, and an action that
            // adds another does not disturb the loop.
            for (auto& f : std::exchange(onStart, {}))
                f();
        }
        void Update() override {
            Recorder::Update();
            for (auto& f : std::exchange(onUpdate, {}))
                f();
        }
        void LateUpdate() override {
            Recorder::LateUpdate();
            for (auto& f : std::exchange(onLate, {}))
                f();
        }
    };
    Log_ log;
    Scene scene("Test");
    auto& parent = scene.CreateGameObject("p");
    auto& before = scene.CreateGameObject("b", &parent.transform()).AddComponent<Recorder>(&log, "b");
    auto& sw = scene.CreateGameObject("s").AddComponent<Switch>(&log, "s");
    auto& hidden = scene.CreateGameObject("h");
    auto& after = hidden.AddComponent<Recorder>(&log, "h");
    // Disabling comes before deactivating, so the single h.OnDisable in the log below comes from
    // here and the inactive object adds no second one.
    after.SetEnabled(false);
    hidden.SetActive(false);
    parent.SetActive(false);
    for (int i = 0; i < 3; ++i)
        Frame(scene);
    // Neither b nor h gets a Start in the three frames, while s starts once and then updates in
    // each.
    EXPECT_EQ(log, (Log_{"b.Awake", "b.OnEnable", "s.Awake", "s.OnEnable", "h.Awake", "h.OnEnable",
                         "h.OnDisable", "b.OnDisable", "s.Start", "s.Update", "s.LateUpdate", "s.Update",
                         "s.LateUpdate", "s.Update", "s.LateUpdate"}));
    log.clear();

    // Enabled while its object is inactive: nothing yet; activated: it starts next frame.
    after.SetEnabled(true);
    Frame(scene);
    EXPECT_EQ(log, (Log_{"s.Update", "s.LateUpdate"}));
    log.clear();
    hidden.SetActive(true);
    Frame(scene);
    // OnEnable waits until both the component's flag and its object are on, so it comes from
    // SetActive, ahead of the frame's own passes.
    EXPECT_EQ(log, (Log_{"h.OnEnable", "h.Start", "s.Update", "h.Update", "s.LateUpdate", "h.LateUpdate"}));
    log.clear();

    // Activated by its parent during the update pass, behind the pass: it starts and
    // runs from the next frame on, ahead of the others as its creation order says.
    sw.onUpdate.push_back([&] { parent.SetActive(true); });
    Frame(scene);
    // Although b is enabled before the late pass begins, it gets no LateUpdate in this frame,
    // because it has not had its Start yet.
    EXPECT_EQ(log, (Log_{"s.Update", "b.OnEnable", "h.Update", "s.LateUpdate", "h.LateUpdate"}));
    log.clear();
    Frame(scene);
    EXPECT_EQ(log, (Log_{"b.Start", "b.Update", "s.Update", "h.Update", "b.LateUpdate", "s.LateUpdate",
                         "h.LateUpdate"}));
    log.clear();

    // Left out for a few frames, then enabled during a pass ahead of its place: it runs
    // in that very pass (update and late update alike).
    after.SetEnabled(false);
    Frame(scene);
    Frame(scene);
    log.clear();
    sw.onUpdate.push_back([&] { after.SetEnabled(true); });
    Frame(scene);
    // There is no h.Start this time, as it started in an earlier frame; that is why it can join
    // the running pass at once.
    EXPECT_EQ(log, (Log_{"b.Update", "s.Update", "h.OnEnable", "h.Update", "b.LateUpdate", "s.LateUpdate",
                         "h.LateUpdate"}));
    log.clear();
    before.SetEnabled(false);
    after.SetEnabled(false);
    Frame(scene);
    log.clear();
    sw.onLate.push_back([&] {
        before.SetEnabled(true);
        after.SetEnabled(true);
    });
    Frame(scene);
    // Both had started before, but neither shows an Update, since that pass was over when they
    // were enabled.
    EXPECT_EQ(log, (Log_{"s.Update", "s.LateUpdate", "b.OnEnable", "h.OnEnable", "h.LateUpdate"}))
        << "the late pass had gone by b";
    log.clear();

    // Added, or enabled, by a Start: the added one starts in the same pass, the enabled
    // one (already gone by) in the next.
    auto& off = scene.CreateGameObject("o").AddComponent<Recorder>(&log, "o");
    // Disabled before any StartPending, so its Start is still owed when the starter enables it.
    off.SetEnabled(false);
    auto& starter = scene.CreateGameObject("t").AddComponent<Switch>(&log, "t");
    starter.onStart.push_back([&] {
        scene.CreateGameObject("a").AddComponent<Recorder>(&log, "a");
        off.SetEnabled(true);
    });
    log.clear();
    scene.StartPending();
    EXPECT_EQ(log, (Log_{"t.Start", "a.Awake", "a.OnEnable", "o.OnEnable", "a.Start"}));
    log.clear();
    scene.StartPending();
    EXPECT_EQ(log, (Log_{"o.Start"}));
    // The log is deliberately not cleared before this pass: a second Start would show up as an
    // extra entry.
    scene.StartPending();
    EXPECT_EQ(log, (Log_{"o.Start"}));
    log.clear();

    // Disabled before it ever started, on an active object, enabled frames later.
    auto& waiting = scene.CreateGameObject("w").AddComponent<Recorder>(&log, "w");
    waiting.SetEnabled(false);
    Frame(scene);
    Frame(scene);
    log.clear();
    waiting.SetEnabled(true);
    scene.StartPending();
    // A Start that was held back runs in the first StartPending after enabling, however many
    // frames have gone by.
    EXPECT_EQ(log, (Log_{"w.OnEnable", "w.Start"}));
}

TEST(Routines, WaitInScaledSecondsAndStopWithTheirObject) {
    struct Counter : Component {
        int ticks = 0;
        // The loop has no end of its own, so the routine stops only when something outside stops
        // it.
        Routine Run() {
            for (;;) {
                ++ticks;
                co_await WaitForSeconds{0.5f};
            }
        }
    };
    Scene scene("Test");
    auto& go = scene.CreateGameObject("go");
    auto& c = go.AddComponent<Counter>();
    c.StartRoutine(c.Run());
    // The first call runs up to the wait at once. Each wait of 0.5 s then takes 30 steps of 1/60
    // s, which puts the third tick in call 61.
    for (int i = 0; i < 61; ++i)
        scene.RunRoutines(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(c.ticks, 3) << "resumes in frames 1, 31 and 61: at 0, 0.5 and 1.0 s";
    // The first argument is scaled time and the second is real time. Only the second moves on
    // here, and WaitForSeconds must not count it.
    for (int i = 0; i < 60; ++i)
        scene.RunRoutines(0, 1.0f / 60);
    EXPECT_EQ(c.ticks, 3) << "paused time freezes waits";
    // Switching the object back on does not bring the routine back, so the 60 frames that follow
    // add no tick.
    go.SetActive(false);
    go.SetActive(true);
    for (int i = 0; i < 60; ++i)
        scene.RunRoutines(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(c.ticks, 3) << "deactivation stops routines";
}

TEST(Routines, NestedRoutineRunsToItsEndFirst) {
    std::vector<int> order;
    struct Host : Component {};
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's frame.
    // Both lambdas are therefore named locals declared before the scene, so they outlive the
    // routine it runs.
    auto inner = [&]() -> Routine {
        order.push_back(1);
        co_await NextFrame{};
        order.push_back(2);
    };
    auto outer = [&]() -> Routine {
        // The outer routine stays here across the inner one's NextFrame, so 3 can be added only
        // after 2.
        co_await inner();
        order.push_back(3);
    };
    Scene scene("Test");
    auto& host = scene.CreateGameObject("h").AddComponent<Host>();
    host.StartRoutine(outer());
    for (int i = 0; i < 4; ++i)
        scene.RunRoutines(0.1f, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
