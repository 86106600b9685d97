/*
 * Plays the move, scale and fade shortcuts on objects of a real scene and reads the results back
 * from their transforms or from a small image component. A shortcut takes the manager and the
 * object and returns a tween handle, which the tests go on to ease, loop or gate. Time moves only
 * through Update on a local manager, and a destroyed object is freed at the scene's EndFrame. The
 * later tests cover tweens whose object is freed or hidden during play.
 */
#include "tween/Frames.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "tween/Shortcuts.h"

#include <gtest/gtest.h>

using namespace Tween;
using Engine::Vector2;
using TweenTest::Advance;

namespace {

// Gives Fade an alpha to work on. It starts opaque, so a linear fade to 0 stands at 0.5 halfway.
class FakeImage : public Engine::Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1;
};

} // namespace

TEST(Shortcuts, MoveWholeOrOneAxisInWorldOrLocalSpace) {
    Engine::Scene scene("tweens");
    auto& parent = scene.CreateGameObject("parent");
    parent.transform().SetPosition({10, 0});
    auto& child = scene.CreateGameObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 1});
    auto& other = scene.CreateGameObject("other");
    other.transform().SetPosition({0, 0});

    Manager tweens;
    Move(tweens, other.transform(), {4, -2}, 1).SetEase(Ease::Linear);
    // The child starts at local (1, 1), world (11, 1). Its two tweens run at once on one
    // transform, so each may write its own axis only: after half the time local y is 2 and world x
    // is 11.5.
    MoveY(tweens, child.transform(), 3, 1, Space::Local).SetEase(Ease::Linear);
    MoveX(tweens, child.transform(), 12, 1).SetEase(Ease::Linear); // world x, same object
    Advance(tweens, 0.5);
    EXPECT_EQ(other.transform().Position(), (Vector2{2, -1}));
    EXPECT_FLOAT_EQ(child.transform().LocalPosition().y, 2);
    EXPECT_FLOAT_EQ(child.transform().Position().x, 11.5f);
    Advance(tweens, 0.5);
    // World x 12 less the parent's 10 leaves local x 2.
    EXPECT_EQ(child.transform().LocalPosition(), (Vector2{2, 3}));
}

TEST(Shortcuts, ScaleAndFade) {
    Engine::Scene scene("tweens");
    auto& go = scene.CreateGameObject("circle");
    auto& image = go.AddComponent<FakeImage>();
    Manager tweens;
    Scale(tweens, go.transform(), 0.8f, 0.5f).SetEase(Ease::Linear);
    Fade(tweens, image, 0, 0.5f).SetEase(Ease::Linear);
    Advance(tweens, 0.25);
    EXPECT_NEAR(go.transform().LocalScale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(go.transform().LocalScale().y, 0.9f, 1e-5f);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-5f);
}

TEST(Shortcuts, EndQuietlyWhenTheirObjectIsDestroyed) {
    Engine::Scene scene("tweens");
    auto& mover = scene.CreateGameObject("mover");
    auto& faded = scene.CreateGameObject("faded");
    auto& image = faded.AddComponent<FakeImage>();
    Manager tweens;
    Tweener move = MoveY(tweens, mover.transform(), 5, 1);
    Tweener fade = Fade(tweens, image, 0, 1);
    Advance(tweens, 0.25);
    scene.Destroy(mover);
    scene.Destroy(faded);
    scene.EndFrame(); // freed: the tweens must not write into them (ASan would tell)
    // Captured from here on, so that anything logged by a tween about its lost object would show
    // up as an entry.
    Engine::Log::Capture log;
    Advance(tweens, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(Shortcuts, AHiddenTweenKeepsTimeAndShowsWhereItWouldBeOnceShownAgain) {
    Engine::Scene scene("tweens");
    auto& shown = scene.CreateGameObject("shown");
    auto& hidden = scene.CreateGameObject("hidden");
    Manager tweens;
    // The same endless hover on both; only one is tied to whether its object shows.
    MoveY(tweens, shown.transform(), 1, 0.3f).SetLoops(Endless, LoopType::Yoyo);
    Tweener gated = MoveY(tweens, hidden.transform(), 1, 0.3f).SetLoops(Endless, LoopType::Yoyo);
    gated.SetShownBy(hidden);
    const float dt = 1.0f / 60;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            tweens.Update(dt, dt);
    };
    frames(7);
    EXPECT_EQ(hidden.transform().Position(), shown.transform().Position());
    hidden.SetActive(false);
    frames(1);
    const Vector2 held = hidden.transform().Position();
    frames(23); // across several turns of the yoyo
    EXPECT_EQ(hidden.transform().Position(), held) << "nothing is written while it is hidden";
    // A pass is 0.3 s or 18 frames, so at frame 31 the shown object is on its way back, level with
    // frame 5, while held dates from frame 8 at the latest.
    EXPECT_NE(shown.transform().Position(), held);
    hidden.SetActive(true);
    frames(1);
    EXPECT_EQ(hidden.transform().Position(), shown.transform().Position())
        << "its clock ran on: it shows the same value as the tween that was never hidden";
    scene.Destroy(hidden);
    scene.EndFrame();
    frames(1); // linked to the object: ends with it (ASan would tell of a write)
    EXPECT_FALSE(gated.IsActive());

    // One that ends, or is completed, while hidden is left at its end.
    auto& once = scene.CreateGameObject("once");
    auto& cut = scene.CreateGameObject("cut");
    // This one is 12 frames long, so it ends during the 20 hidden frames, and its object is still
    // hidden when the value is read.
    MoveY(tweens, once.transform(), 2, 0.2f).SetShownBy(once);
    Tweener completed = MoveY(tweens, cut.transform(), 3, 5).SetLoops(Endless, LoopType::Yoyo);
    completed.SetShownBy(cut);
    frames(2);
    once.SetActive(false);
    cut.SetActive(false);
    frames(20);
    // The tween on cut is 22 frames into a first pass of 300, so completing it means the forward
    // end, 3, and the value is written although the object is hidden.
    completed.Kill(true);
    EXPECT_EQ(once.transform().Position().y, 2);
    EXPECT_EQ(cut.transform().Position().y, 3) << "the end of the loop it was in";
}
