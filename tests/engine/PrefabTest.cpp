/*
 * Turns prefab and scene JSON into live objects and checks the result. Parse reads the text and
 * throws ContentError when the file as a whole is unusable; Instantiate or Populate then builds
 * objects into a Scene, and a bad field or component is only logged while the rest is built. The
 * tests share TestMover, whose registered reader covers numbers, vectors, lists and references,
 * and use ErrorCapture where they need to inspect the log.
 */
#include "engine/ComponentRegistry.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;

namespace {

// The initial values are part of the tests: a speed of 10 after loading means that the file gave
// none.
struct TestMover : Component {
    float speed = 10;
    Vector2 target{};
    GameObject* follow = nullptr;
    TestMover* partner = nullptr;
    std::vector<Vector2> points;
};

// Passing the current value as the fallback is what keeps a default when a field is absent. Speed
// is limited to 0 to 100, so 1000 is reported as an error. References are handed over as pointers
// to fill in, because an id may name an object further down the file.
ROACH_REGISTER_COMPONENT(TestMover, [](TestMover& m, FieldReader& r) {
    m.speed = r.Float("speed", m.speed, 0, 100);
    m.target = r.Vec2("target", m.target);
    r.ObjectRef("follow", m.follow);
    r.ComponentRef("partner", m.partner);
    m.points = r.Vec2List("points");
});

// Silences the log and collects its messages for the life of the object. The destructor turns
// quiet off whatever it was before, so nesting two of these would end the silence early.
struct ErrorCapture {
    ErrorCapture() { Log::SetQuiet(true); }
    ~ErrorCapture() { Log::SetQuiet(false); }
    Log::Capture log;
};

} // namespace

TEST(Prefab, BuildsTheTreeWithFieldsAndReferences) {
    auto prefab = Prefab::Parse(R"({"version": 1, "root": {
        "name": "Root", "id": "root", "tag": "Player", "layer": 3, "position": [1, 2],
        "components": [{"type": "TestMover", "id": "m1", "speed": 4, "follow": "kid", "partner": "kid",
                        "points": [[0, 0], [1, 1]]}],
        "children": [{"name": "Kid", "id": "kid", "active": false, "position": [1, 0],
                      "components": [{"type": "TestMover", "partner": "m1"}]}]}})",
                                "inline.json");
    Scene scene("Test");
    GameObject& root = prefab->Instantiate(scene);
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), 3);
    auto* m = root.GetComponent<TestMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 4);
    ASSERT_EQ(root.transform().ChildCount(), 1);
    GameObject& kid = root.transform().GetChild(0).gameObject();
    EXPECT_FALSE(kid.ActiveSelf());
    // The file gives positions relative to the parent, while Position() includes the parent's: (1,
    // 2) + (1, 0) = (2, 2).
    EXPECT_EQ(kid.transform().Position(), (Vector2{2, 2}));
    EXPECT_EQ(m->follow, &kid);
    EXPECT_EQ(m->partner, kid.GetComponent<TestMover>()) << "an object id finds its component of the type";
    // Here the id belongs to the component itself, not to its object. Root and kid point at each
    // other, so the references must resolve both forwards and backwards in the file.
    EXPECT_EQ(kid.GetComponent<TestMover>()->partner, m);
    EXPECT_EQ(kid.GetComponent<TestMover>()->speed, 10) << "absent fields keep the defaults";
    EXPECT_EQ(m->points.size(), 2u);
}

TEST(Prefab, AwakeSeesTheFieldsAndReferences) {
    struct Seen {
        float speed = -1;
        GameObject* follow = nullptr;
    };
    // Static because a member function of a local class cannot use the ordinary local variables of
    // the function around it.
    static Seen seen;
    struct Probe : TestMover {
        void Awake() override { seen = {speed, follow}; }
    };
    // A static initialiser runs once per process, so repeating the test does not register the name
    // a second time.
    static const bool registered =
        ComponentRegistry::Register<Probe>("AwakeProbe", [](Probe& p, FieldReader& r) {
            p.speed = r.Float("speed", p.speed);
            r.ObjectRef("follow", p.follow);
        });
    ASSERT_TRUE(registered);
    auto prefab = Prefab::Parse(R"({"version": 1, "root": {"name": "A", "id": "a",
        "components": [{"type": "AwakeProbe", "speed": 3, "follow": "a"}]}})",
                                "awake.json");
    Scene scene("Test");
    GameObject& a = prefab->Instantiate(scene);
    // Seen starts with speed -1 and TestMover with 10, so 3 can only come from an Awake that ran
    // after the fields were read.
    EXPECT_EQ(seen.speed, 3);
    EXPECT_EQ(seen.follow, &a);
}

TEST(Prefab, FileErrorsNameTheFileAndRefuseTheFile) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"root": {}})", "missing \"version\""},
        {R"({"version": 7, "root": {}})", "version 7 is not supported"},
        {R"({"version": 1})", "missing \"root\""},
        {R"({"version": 1, "root": {"name": "A", "components": [{"speed": 1}]}})",
         "expected an object with a \"type\""},
        {R"({"version": 1, "root": {"name": "A", "id": "x", "children": [{"name": "B", "id": "x"}]}})",
         "id 'x' is used twice"},
        {R"({"version": 1, "root": {"prefab": "../../etc/passwd"}})", "must be a prefab name"},
        {R"([1, 2])", "expected an object at the top"},
        {R"({"version": 1, "root": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the next line means that nothing was thrown. Only ContentError is caught,
            // so another kind of exception also fails the test.
            Prefab::Parse(c.text, "bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Prefab, FieldErrorsAreLoggedWithObjectAndFieldAndTheRestIsBuilt) {
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "TestMover", "speed": "fast"})",
         "object 'A/B', component TestMover, field 'speed': expected a number"},
        {R"({"type": "TestMover", "speed": 1000})", "field 'speed': value 1000"},
        {R"({"type": "TestMover", "target": [1]})", "field 'target': expected [x, y]"},
        {R"({"type": "TestMover", "follow": "nobody"})", "field 'follow': no object with id 'nobody'"},
        {R"({"type": "NoSuchThing"})", "unknown component type 'NoSuchThing'"},
    };
    for (const Case& c : cases) {
        // Puts the component under test on B, inside A and before a sibling C. The path 'A/B' in
        // the first message comes from this nesting, and C must still appear after B's error.
        std::string text =
            std::string(
                R"({"version": 1, "root": {"name": "A", "children": [{"name": "B", "components": [)") +
            c.component + R"(]}, {"name": "C"}]}})";
        ErrorCapture capture;
        Scene scene("Test");
        GameObject& root = Prefab::Parse(text, "fields.json")->Instantiate(scene);
        EXPECT_TRUE(capture.log.Contains(LogLevel::Error, c.message)) << c.component;
        EXPECT_TRUE(capture.log.Contains(LogLevel::Error, "fields.json")) << c.component;
        EXPECT_EQ(root.transform().ChildCount(), 2) << "the rest of the file is still built";
    }
}

TEST(Prefab, APlacementSetsFieldsOfItsOwnCopyOnly) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "prefabs");
    std::ofstream(dir.Path() / "prefabs" / "OverrideMover.json") << R"({"version": 1, "root": {
        "name": "Mover", "components": [{"type": "TestMover", "speed": 3, "points": [[0, 0], [2, 0]]}],
        "children": [{"name": "Arm", "children": [{"name": "Tip", "components": [{"type": "TestMover"}]}]}]}})";
    // The content folder is global state. It has to point at the scratch folder through both Parse
    // and Instantiate, and is put back before the first ASSERT, which could leave the test early.
    auto saved = Paths::ContentDir();
    Paths::SetContentDir(dir.Path());
    // A key under "fields" is a path of child names ending in a component type; a type alone means
    // the root of the placed prefab. The last placement names one missing object and one unknown
    // type.
    auto level = Prefab::Parse(R"({"version": 1, "root": {"name": "Level", "children": [
        {"name": "Anchor", "id": "anchor"},
        {"prefab": "OverrideMover", "id": "a", "fields": {"TestMover": {"speed": 7, "follow": "anchor"},
                                                          "Arm/Tip/TestMover": {"speed": 9}}},
        {"prefab": "OverrideMover", "id": "b"},
        {"prefab": "OverrideMover", "fields": {"Arm/Nope/TestMover": {"speed": 1}, "Nope": {}}}]}})",
                               "level.json");
    Scene scene("Test");
    ErrorCapture errors;
    GameObject& root = level->Instantiate(scene);
    Paths::SetContentDir(saved);
    ASSERT_EQ(root.transform().ChildCount(), 4);
    // Child 0 is the anchor, so indexes 1 to 3 are the three placements in file order.
    auto mover = [&](int i) { return root.transform().GetChild(i).gameObject().GetComponent<TestMover>(); };
    auto tip = [&](int i) {
        return root.transform().GetChild(i).GetChild(0).GetChild(0).gameObject().GetComponent<TestMover>();
    };
    EXPECT_EQ(mover(1)->speed, 7);
    EXPECT_EQ(mover(1)->follow, &root.transform().GetChild(0).gameObject())
        << "ids name the placing file's objects";
    EXPECT_EQ(mover(1)->points.size(), 2u) << "fields the placement leaves out keep the prefab's";
    EXPECT_EQ(tip(1)->speed, 9);
    EXPECT_EQ(mover(2)->speed, 3) << "the other copy keeps the prefab's values";
    // Neither the prefab nor this placement gives Tip a speed, so it has TestMover's own default
    // and not the 9 set on the first copy.
    EXPECT_EQ(tip(2)->speed, 10);
    EXPECT_TRUE(errors.log.Contains(LogLevel::Error, "no object 'Arm/Nope'"));
    EXPECT_TRUE(errors.log.Contains(LogLevel::Error, "unknown component type 'Nope'"));
    // Both overrides of this placement failed, yet the copy exists with the prefab's speed.
    EXPECT_EQ(mover(3)->speed, 3);
}

TEST(Prefab, NestingDepthOfHostileFilesIsCapped) {
    // Each of the 200 rounds opens an object and an array, so the text nests over 400 JSON levels
    // deep. The second loop closes them all: the brackets balance, and depth is what has to be
    // refused.
    std::string deep = R"({"version": 1, "root": )";
    for (int i = 0; i < 200; ++i)
        deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i)
        deep += "]}";
    deep += "}";
    EXPECT_THROW(Prefab::Parse(deep, "deep.json"), ContentError);
}

TEST(SceneFile, ListsInstallersAndPopulatesRootsInOrder) {
    auto file = SceneFile::Parse(R"({"version": 1, "installers": ["A", "B"],
        "objects": [{"name": "One"}, {"name": "Two", "components": [{"type": "TestMover", "follow": "one"}]},
                    {"name": "Three", "id": "one"}]})",
                                 "scene.json");
    EXPECT_EQ(file->Installers(), (std::vector<std::string>{"A", "B"}));
    Scene scene("Test");
    file->Populate(scene);
    ASSERT_EQ(scene.RootObjects().size(), 3u);
    // The id "one" belongs to the object named Three, while the first object is merely named One.
    // Finding the third root shows that references go by id, and that they may point to a root
    // built later.
    EXPECT_EQ(scene.RootObjects()[1]->GetComponent<TestMover>()->follow, scene.RootObjects()[2]);
}
