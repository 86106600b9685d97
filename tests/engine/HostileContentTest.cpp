// Content that tries to break the game: huge but finite numbers, wrong types, special
// files, entity bombs. Each is refused with a message naming the file, object and field,
// and what is left of the scene still runs.
#include "engine/AtomicFile.h"
#include "engine/ContentRanges.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/internal/TextRaster.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;

namespace {

// Quiets the log for one test while capturing it. The capture is a member, so it starts before the
// constructor's body runs and ends after the destructor's, covering the whole quiet stretch.
struct Quiet {
    Quiet() { Log::SetQuiet(true); }
    ~Quiet() { Log::SetQuiet(false); }
    Log::Capture log;
};

// Advances the physics by fixed steps of 1/60 s, so a test does not depend on real time.
void StepPhysics(Scene& scene, int frames) {
    for (int i = 0; i < frames; ++i)
        PhysicsWorld::StepScene(scene, 1.0f / 60);
}

} // namespace

TEST(ContentRanges, HugeButFiniteValuesAreRefusedNamingTheFieldAndTheRange) {
    struct Case {
        const char* object; ///< fields of one object holding a dynamic body
        const char* message;
    };
    // Each message quotes the value as it was read, not after narrowing: the layer
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 in a signed integer. Not just
    // size counts: a fraction where a whole number belongs, a number for a name and an empty file
    // name are refused as well.
    const Case cases[] = {
        {R"("components": [{"type": "BoxCollider2D", "size": [3.4e38, 2]}])",
         "component BoxCollider2D, field 'size': value 3.4e+38 is outside 0..10000"},
        {R"("scale": [1, 3.4e38], "components": [{"type": "BoxCollider2D"}])",
         "object 'Thing', field 'scale': value 3.4e+38 is outside -1000..1000"},
        {R"("components": [{"type": "CapsuleCollider2D", "offset": [0, -2147483648]}])",
         "field 'offset': value -2147483648 is outside -10000..10000"},
        {R"("components": [{"type": "CircleCollider2D", "radius": 1e-45, "density": 1e30}])",
         "field 'density': value 1e+30 is outside 0..1000000"},
        {R"("components": [{"type": "Camera", "viewport": [0, 0, 1, 33]}])",
         "field 'viewport': value 33 is outside 0..1"},
        {R"("components": [{"type": "Rigidbody2D", "velocity": [1e30, 0]}])",
         "field 'velocity': value 1e+30 is outside -10000..10000"},
        {R"("layer": 18446744073709551615)", "field 'layer': value 18446744073709551615 is outside 0..31"},
        {R"("position": [1e300, 0])", "field 'position': value 1e+300 is outside -100000..100000"},
        {R"("components": [{"type": "SpriteRenderer", "sortingOrder": 1.5}])",
         "field 'sortingOrder': expected a whole number, got 1.5"},
        {R"("name": 42)", "field 'name': expected a string, got a number"},
        {R"("components": [{"type": "SpriteRenderer", "sprite": ""}])",
         "field 'sprite': expected the name of an art file, got an empty string"},
    };
    for (const Case& c : cases) {
        // The fields are spliced in after the name. The case with "name": 42 therefore holds that
        // key twice, and its expected message shows that the second value is the one read.
        std::string text = std::string(R"({"version": 1, "root": {"name": "Thing", )") + c.object + "}}";
        Quiet quiet;
        Scene scene("Test");
        Prefab::Parse(text, "hostile.json")->Instantiate(scene);
        EXPECT_TRUE(quiet.log.Contains(LogLevel::Error, c.message)) << c.object;
        // Checks the start of the message separately, since the object's own name is what one of
        // the cases spoils.
        EXPECT_TRUE(quiet.log.Contains(LogLevel::Error, "hostile.json: object '")) << c.object;
        StepPhysics(scene, 3); // what was kept runs
    }
}

TEST(ContentRanges, EveryRowIsAnOrderedRangeAndTheDefaultComesLast) {
    // A table searched with a fallback: the last row, with component "*", answers for any
    // component that has no row of its own.
    auto rows = ContentRanges();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().component, "*");
    for (const FieldRange& r : rows)
        EXPECT_LT(r.min, r.max) << r.component << "." << r.field;
    EXPECT_EQ(FindContentRange("BoxCollider2D", "size").max, 1e4);
    // Compares addresses, so it must be the default row itself and not another one with equal
    // limits.
    EXPECT_EQ(&FindContentRange("NoSuchComponent", "size"), &rows.back());
}

TEST(PhysicsLimits, ShapesTooLargeForThePhysicsAreLeftOutWithAWarning) {
    // Each scale is in range; together they make a box 1e10 units wide.
    Quiet quiet;
    Scene scene("Test");
    Transform* parent = nullptr;
    // Each object becomes the parent of the next, and nested scales multiply, so the box ends up
    // under 1000 * 1000 * 1000.
    for (int i = 0; i < 3; ++i) {
        GameObject& go = scene.CreateGameObject("level" + std::to_string(i), parent);
        go.transform().SetLocalScale({1000, 1000});
        parent = &go.transform();
    }
    GameObject& box = scene.CreateGameObject("Huge", parent);
    // The scene is built by direct calls rather than from a content file, and each value alone
    // would be allowed, so it is left to the physics step to find that the combined shape is too
    // large.
    box.AddComponent<BoxCollider2D>().SetSize({10000, 1});
    StepPhysics(scene, 2);
    EXPECT_TRUE(quiet.log.Contains(LogLevel::Warning, "'Huge' has no usable shape (larger than the physics"));
}

namespace {
// Stands for a feature that reads bad settings while it is being built.
struct ThrowingFeature : SceneFeature {
    explicit ThrowingFeature(Scene&) {
        throw ContentError("settings.json: physics.gravity: expected [x, y]");
    }
};
// Counts the destroyed objects it is told about, to show that features still get their calls after
// another one failed.
struct CountingFeature : SceneFeature {
    explicit CountingFeature(Scene&) {}
    void OnObjectDestroyed(GameObject&) override { ++destroyed; }
    int destroyed = 0;
};
} // namespace

TEST(SceneFeatures, AFeatureWhoseConstructorThrowsLeavesNoSlotForTeardown) {
    auto scene = std::make_unique<Scene>("Test");
    scene->CreateGameObject("a");
    EXPECT_THROW(scene->GetFeature<ThrowingFeature>(), ContentError);
    // A slot left behind by the failed constructor would hold no feature, and the calls below that
    // go round the features would run into it.
    EXPECT_EQ(scene->FindFeature<ThrowingFeature>(), nullptr);
    EXPECT_THROW(scene->GetFeature<ThrowingFeature>(), ContentError) << "asked again, it is tried again";
    CountingFeature& counting = scene->GetFeature<CountingFeature>();
    // Destroying an object tells the features, so this passes only if the failed one is really
    // gone from the list.
    scene->DestroyImmediate(*scene->Find("a"));
    EXPECT_EQ(counting.destroyed, 1);
    // Left alive on purpose, so that the scene still has an object to destroy during teardown.
    scene->CreateGameObject("b");
    scene.reset(); // teardown visits every feature slot
}

TEST(JsonFile, LongFlatDocumentsParseAndDeepOnesAreRefused) {
    // The limit is on nesting, not on length: 100000 elements side by side are only one level
    // deep.
    std::string flat = "[";
    for (int i = 0; i < 100000; ++i)
        flat += i ? ",0" : "0";
    flat += "]";
    EXPECT_EQ(ParseJson(flat, "flat.json").size(), 100000u);

    std::string object = R"({"a": {"b": [1, {"c": [[]]}]}, "d": 2})";
    EXPECT_EQ(ParseJson(object, "ok.json"), nlohmann::json::parse(object))
        << "the same tree as the library's";
    // Four levels are the most that maxDepth = 4 lets through, and the fifth is refused. Objects
    // count like arrays: the outer braces and those under a, b, c and d make five.
    EXPECT_NO_THROW(ParseJson("[[[[]]]]", "four.json", {.maxDepth = 4}));
    EXPECT_THROW(ParseJson("[[[[[]]]]]", "five.json", {.maxDepth = 4}), ContentError);
    EXPECT_THROW(ParseJson(R"({"a":{"b":{"c":{"d":{}}}}})", "five.json", {.maxDepth = 4}), ContentError);
}

TEST(JsonFile, VersionOfAnotherTypeIsNoVersion) {
    using nlohmann::json;
    EXPECT_TRUE(HasVersion(json::parse(R"({"version": 1})"), 1));
    // 18446744073709551617 is 2^64 + 1, which would wrap round to 1 in 64 bits and pass for the
    // wanted version. 1.0 equals 1 in value but is not an integer, and a top-level array has no
    // fields to look in.
    for (const char* text : {R"({"version": [1]})", R"({"version": 6.6e112})", R"({"version": "1"})",
                             R"({"version": 18446744073709551617})", R"([1])", R"({"version": 1.0})"})
        EXPECT_FALSE(HasVersion(json::parse(text), 1)) << text;
}

// A FIFO or a device where a file should be is refused at once, never waited on.
TEST(SpecialFiles, FifosAndDevicesAreRefusedWithoutBlocking) {
    ScratchDir dir;
    auto fifo = dir / "preferences.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Three ways to go wrong: a FIFO waits for a writer, /dev/zero never comes to an end, and a
    // folder cannot be read as a file.
    for (const std::filesystem::path& file : {fifo, std::filesystem::path("/dev/zero"), dir.Path()}) {
        // Runs on another thread so that a reader that hangs becomes a failure after 10 s instead
        // of stopping the whole run.
        auto reading = std::async(std::launch::async, [&] {
            std::string bytes, error;
            ReadStatus status = ReadFileLimited(file, 1024, bytes, error);
            // A read that succeeds returns text without the expected phrase, so it fails the check
            // below.
            return status == ReadStatus::Failed ? error : std::string("read");
        });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Recording the failure is not enough, because get() would go on waiting. Opening the
            // FIFO for writing lets the reader's open return, and closing it again gives the
            // reader an end of file. O_NONBLOCK keeps this open from waiting in its turn if no
            // reader is there.
            ADD_FAILURE() << file << " blocked the reader";
            // Unblock it so the test can end.
            int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        std::string error = reading.get();
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << file << ": " << error;
    }
    // The throwing reader must refuse the same FIFO, and its message also says what kind of file
    // it found.
    try {
        ReadTextFile(fifo);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("preferences.dat: not a regular file (a FIFO)"),
                  std::string::npos)
            << e.what();
    }
}

// Saving over a FIFO or a symlink left at the temp name neither blocks nor writes through it.
TEST(SpecialFiles, AFifoOrSymlinkAtTheTempNameDoesNotBlockOrRedirectASave) {
    ScratchDir dir;
    auto file = dir / "preferences.dat", temp = dir / "preferences.dat.tmp", elsewhere = dir / "elsewhere";
    ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
    auto saving = std::async(std::launch::async, [&] { return WriteFileAtomically(file, "one").error; });
    // The mirror image of the test above: a writer opening a FIFO waits for a reader, so here the
    // rescue opens the reading end.
    if (saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the save blocked on a FIFO";
        int fd = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    // An empty error means the save succeeded, so the FIFO was got out of the way rather than
    // reported.
    EXPECT_EQ(saving.get(), "");
    EXPECT_EQ(ReadTextFile(file), "one");

    ScratchDir::Write(elsewhere, "untouched");
    // create_symlink throws if the name is taken, so this also needs the first save to have left
    // nothing at the temp name.
    std::filesystem::create_symlink(elsewhere, temp);
    EXPECT_EQ(WriteFileAtomically(file, "two").error, "");
    EXPECT_EQ(ReadTextFile(file), "two");
    // Following the link would have put "two" here; the save must replace the link and leave its
    // target alone.
    EXPECT_EQ(ReadTextFile(elsewhere), "untouched");
}

TEST(SvgFiles, EntityDeclarationsAreRefusedBeforeTheXmlLibrary) {
    // a and b are defined by each other, so expanding either would never end.
    const char* bomb = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "&b;"><!ENTITY b "&a;">]>
        <svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>&a;</text></svg>)";
    try {
        Texture::FromSvgText(bomb, "bomb.svg");
        ADD_FAILURE() << "an entity loop was accepted";
    } catch (const ContentError& e) {
        // The wording matters: it shows the file was turned away for its declarations and not for
        // some later parsing error.
        EXPECT_NE(std::string(e.what()).find("bomb.svg: SVG declares entities"), std::string::npos)
            << e.what();
    }
    // The same declarations in lower case must be refused too, so changing the case is no way past
    // the check.
    EXPECT_THROW(Texture::FromSvgText("<!doctype svg [<!entity x 'y'>]><svg/>", "lower.svg"), ContentError);
}

TEST(TextLimits, TextTooLargeToRasteriseIsRefusedNotAllocated) {
    std::string error;
    std::string lines;
    // 400 lines need only 21 pixels each to pass the limit of 8192 a side, since 400 * 21 = 8400.
    for (int i = 0; i < 400; ++i)
        lines += "line\n";
    SDL_Surface* s = UiText::Rasterize(RichText::Parse(lines), UiText::DefaultFontFile, 100, 1,
                                       Color::White(), UiText::Align::Left, error);
    EXPECT_EQ(s, nullptr);
    EXPECT_NE(error.find("more than 8192 a side"), std::string::npos) << error;
    // SDL_FreeSurface accepts null, so this does nothing when the test passes and frees the
    // surface when it does not.
    SDL_FreeSurface(s);
    // Here a single short word is too wide because of its tag. 1e30 is finite, so a check for
    // infinity would miss it, yet it is far beyond what an int can hold, so the size has to be
    // judged before it is converted.
    s = UiText::Rasterize(RichText::Parse("<mspace=1e30>wide</mspace>"), UiText::DefaultFontFile, 20, 1,
                          Color::White(), UiText::Align::Left, error);
    EXPECT_EQ(s, nullptr) << "a monospace cell of 1e30";
    SDL_FreeSurface(s);
}
