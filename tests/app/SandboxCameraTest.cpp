#include "SandboxRun.h"

#include "engine/render/Camera.h"
#include "level/CameraFollow.h"
#include "level/LevelBounds.h"

#include <algorithm>
#include <cmath>

using Engine::Key;
using Engine::Vector2;
using Gameplay::Game::View::CameraFollow;
using SandboxTest::SandboxRun;

namespace {

// A hundredth of a pixel: the tail of the ease, invisible.
constexpr float Still = 1e-4f;

// Watches the camera and the hero frame by frame and checks what holds in every frame:
// the camera never passes where it aims, never moves faster than the hero runs, and its
// pace changes no more abruptly than the hero's own.
struct CameraWatch {
    SandboxRun& run;
    CameraFollow& follow = *run.Object("Main Camera").GetComponent<CameraFollow>();
    Vector2 camera = Position();
    Vector2 hero = run.Position();
    float cameraStep = 0;
    float heroStep = 0;
    float fastestHero = 0;  // largest hero step so far
    float sharpestHero = 0; // largest change of the hero's step so far
    int frame = 0;

    Vector2 Position() const { return follow.transform().Position(); }
    Vector2 Goal() const { return follow.Aim(); }
    bool Settled() const { return Vector2::Distance(Position(), Goal()) < Still; }

    /// Runs one frame and checks it; returns the camera's horizontal step.
    float Frame() {
        const bool wasSettled = Settled();
        run.Frame();
        ++frame;
        const Vector2 c = Position();
        const Vector2 h = run.Position();
        const Vector2 goal = Goal();
        const float step = c.x - camera.x;
        const float newHeroStep = h.x - hero.x;
        fastestHero = std::max(fastestHero, std::abs(newHeroStep));
        sharpestHero = std::max(sharpestHero, std::abs(newHeroStep - heroStep));

        if (wasSettled && follow.Area().velocity == Vector2{}) {
            EXPECT_NEAR(c.x, camera.x, Still) << "frame " << frame << ": the hero moved inside the box";
        }
        EXPECT_GE((c.x - goal.x) * (camera.x - goal.x), 0) << "frame " << frame << ": never past its aim";
        EXPECT_LE(std::abs(step), fastestHero + 1e-5f) << "frame " << frame << ": no faster than the hero";
        EXPECT_LE(std::abs(step - cameraStep), sharpestHero + 1e-5f) << "frame " << frame << ": no jolt";
        EXPECT_NEAR(c.y, camera.y, 1e-4f) << "frame " << frame << ": flat floor, no vertical jitter";

        camera = c;
        hero = h;
        cameraStep = step;
        heroStep = newHeroStep;
        return step;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
};

} // namespace

TEST(SandboxCamera, FollowsTheHeroThroughItsFocusArea) {
    SandboxRun run;
    run.Frames(3);
    run.PlaceOnFloor(-1); // the box is dragged down and along; the camera eases after it
    run.Frames(90);
    CameraWatch watch{run};
    ASSERT_TRUE(watch.Settled()) << "camera at " << watch.Position().x << ", aims at " << watch.Goal().x;
    const Vector2 start = watch.Position();
    const auto& area = watch.follow.Area();

    // A short step back, inside the box: neither the box nor the camera moves.
    const float boxLeft = area.left;
    run.Hold(Key::Left);
    watch.Frames(10);
    run.Hold(Key::Left, false);
    watch.Frames(30);
    ASSERT_LT(run.Position().x, -1.2f) << "the hero stepped";
    EXPECT_EQ(area.left, boxLeft);
    EXPECT_NEAR(watch.Position().x, start.x, Still);

    // Far to the right (8 units, short of the ice): the camera starts only once the hero
    // presses the box's right edge, then trails it.
    run.Hold(Key::Right);
    int boxMoved = -1;
    int cameraMoved = -1;
    for (int i = 0; i < 110; ++i) {
        const float step = watch.Frame();
        if (boxMoved < 0 && area.velocity.x != 0)
            boxMoved = watch.frame;
        if (cameraMoved < 0 && std::abs(step) > Still)
            cameraMoved = watch.frame;
    }
    ASSERT_GT(boxMoved, 0);
    EXPECT_GE(cameraMoved, boxMoved) << "the camera moves with the box, not before";
    EXPECT_LE(cameraMoved, boxMoved + 2) << "and at once after it";
    EXPECT_GT(run.Position().x, 6);
    EXPECT_GT(watch.Position().x, start.x + 5) << "followed";
    EXPECT_LT(watch.Position().x, watch.Goal().x) << "trailing, not ahead";

    // And all the way back.
    run.Hold(Key::Right, false);
    run.Hold(Key::Left);
    watch.Frames(110);
    run.Hold(Key::Left, false);
    EXPECT_LT(run.Position().x, 0);
    EXPECT_GT(watch.Position().x, watch.Goal().x) << "trailing on the way back too";

    // It settles on the box and stays there.
    int frames = 0;
    while (!watch.Settled() && frames < 90) {
        watch.Frame();
        ++frames;
    }
    EXPECT_TRUE(watch.Settled()) << "within 1.5 s of the hero stopping";
    const Vector2 rest = watch.Position();
    watch.Frames(60);
    EXPECT_NEAR(watch.Position().x, rest.x, Still);
    EXPECT_NEAR(watch.Position().y, start.y, Still) << "the floor is flat: no vertical drift over the run";
}

// The view never shows past the art: not on a strong jump, not at the right wall.
TEST(SandboxCamera, TheViewStaysInsideTheSandboxBoundsAndKeepsTheHero) {
    SandboxRun run;
    auto& camera = *run.Object("Main Camera").GetComponent<Engine::Camera>();
    auto& bounds = *run.Object("Bounds").GetComponent<Gameplay::Game::View::LevelBounds>();
    const auto level = bounds.WorldBounds();
    auto check = [&](const char* what) {
        Engine::Rect view = camera.WorldView();
        EXPECT_GE(view.x, level.min.x - 1e-4f) << what;
        EXPECT_GE(view.y, level.min.y - 1e-4f) << what;
        EXPECT_LE(view.x + view.width, level.max.x + 1e-4f) << what;
        EXPECT_LE(view.y + view.height, level.max.y + 1e-4f) << what;
        EXPECT_LT(run.Position().y, view.y + view.height) << what << ": the hero stays in view";
    };
    run.Frames(3);
    run.Hold(Key::E);
    run.Hold(Key::Space);
    float top = 0;
    run.Frames(90, [&] {
        check("strong jump");
        top = std::max(top, run.Position().y);
    });
    EXPECT_GT(top, 9) << "a strong jump from the ledge goes high";
    run.Hold(Key::Space, false);
    run.PlaceOnFloor(38);
    run.Hold(Key::Right);
    run.Frames(120, [&] { check("at the right wall"); });
}
