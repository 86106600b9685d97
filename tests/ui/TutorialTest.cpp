/*
 * Walks the tutorial overlay through its steps: a pulsing circle marks the cockroach, moves to the
 * pad once the cockroach is selected, and disappears when the pad is pressed, which also saves the
 * tutorial as finished. Lesson builds the scene and runs one frame, after which the tests drive it
 * by selecting the cockroach, pressing the pad and letting time pass. The circle's position,
 * colour and active state are the evidence for each step.
 */
#include "ScreenFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/CockroachButton.h"
#include "level/CockroachItem.h"
#include "ui/Tutorial.h"

#include <gtest/gtest.h>

using namespace Gameplay;
using Game::View::CockroachButton;
using Game::View::CockroachItem;
using Game::View::Tutorial;
using ScreensTest::ScreenFixture;

namespace {

/// The tutorial overlay over a control area with a crew member and a pad (a second,
/// inactive pad comes first in the scene: the search takes active ones only).
struct Lesson {
    ScreenFixture screen;
    CockroachItem* cock = nullptr;
    CockroachButton* pad = nullptr;
    Engine::BoxCollider2D* body = nullptr;
    Lesson() {
        screen.OpenPrefab("Tutorial", {});
        Engine::Scene& scene = screen.Scene();
        // Created ahead of the usable pad, so a search that ignored the active state would pick
        // this one and fail the MarkedPad check.
        Engine::GameObject& removed = scene.CreateGameObject("Removed Pad");
        removed.AddComponent<CockroachButton>();
        removed.SetActive(false);
        Engine::GameObject& padObject = scene.CreateGameObject("Right Pad");
        padObject.transform().SetPosition({-3, -50});
        pad = &padObject.AddComponent<CockroachButton>();
        Engine::GameObject& cockObject = scene.CreateGameObject("Cockroach");
        cockObject.transform().SetPosition({1.5f, -51.5f});
        cock = &cockObject.AddComponent<CockroachItem>();
        body = &cockObject.AddComponent<Engine::BoxCollider2D>();
        // Pictures and a camera over the control area, for the screenshots.
        padObject.AddComponent<Engine::SpriteRenderer>().SetSprite(Engine::Sprite::Load("pad_right.svg"));
        cockObject.AddComponent<Engine::SpriteRenderer>().SetSprite(Engine::Sprite::Load("crew_idle.svg"));
        Engine::GameObject& view = scene.CreateGameObject("Crew Camera");
        // The camera's x of -0.75 is halfway between the pad at -3 and the cockroach at 1.5, which
        // keeps both in the picture.
        view.transform().SetPosition({-0.75f, -50.5f});
        view.AddComponent<Engine::Camera>().SetOrthographicSize(2);
        screen.Frame();
    }
    Tutorial& Lesson_() { return screen.Find<Tutorial>(); }
    Engine::SpriteRenderer& Circle() { return *Lesson_()._cockCircle; }
    Engine::Vector2 CirclePosition() { return Circle().transform().Position(); }
    // Calls the pad's trigger handler directly with the cockroach's collider, so a press needs
    // neither movement nor a physics step.
    void Press() { pad->OnTriggerEnter2D(*body); }
};

} // namespace

TEST(Tutorial, MarksTheCockroachThenThePadAndFinishesAtThePress) {
    Lesson lesson;
    Tutorial& tutorial = lesson.Lesson_();
    EXPECT_EQ(tutorial.MarkedCockroach(), lesson.cock);
    EXPECT_EQ(tutorial.MarkedPad(), lesson.pad) << "the first active pad";
    EXPECT_EQ(lesson.CirclePosition(), (Engine::Vector2{1.5f, -51.5f}));

    lesson.screen.Shoot("tutorial-on-cockroach");
    // The circle pulses: it fades and shrinks together, then grows back.
    lesson.screen.Seconds(0.25f);
    // A quarter of a second in, the fade is under way but not complete, hence the wide bounds on
    // alpha.
    EXPECT_GT(lesson.Circle().GetColor().a, 0.1f);
    EXPECT_LT(lesson.Circle().GetColor().a, 0.9f);
    EXPECT_LT(lesson.Circle().transform().LocalScale().x, 0.98f);
    lesson.screen.Seconds(0.25f);
    // After half a second the pulse is at its low point, almost transparent and at about 0.8 of
    // full size.
    EXPECT_LT(lesson.Circle().GetColor().a, 0.05f);
    EXPECT_NEAR(lesson.Circle().transform().LocalScale().x, 0.8f, 0.03f);

    lesson.cock->Select();
    // The pad stands at (-3, -50), so the raised circle is expected at y = -50 + 0.25 = -49.75.
    EXPECT_EQ(lesson.CirclePosition(), (Engine::Vector2{-3, -49.75f})) << "0.25 above the pad's centre";
    EXPECT_TRUE(tutorial.IsPulsing());
    EXPECT_FALSE(lesson.screen.Save().TutorialFinished()) << "nothing saved before the press";
    lesson.screen.Seconds(1.5f);
    lesson.screen.Shoot("tutorial-on-pad");

    lesson.Press();
    EXPECT_TRUE(lesson.screen.Save().TutorialFinished());
    EXPECT_FALSE(lesson.Circle().gameObject().ActiveSelf());
    EXPECT_FALSE(tutorial.IsPulsing());
    lesson.cock->Select(); // only moves the hidden circle
    EXPECT_FALSE(lesson.Circle().gameObject().ActiveSelf());
}

// No Select call comes first, so the circle is still on the cockroach when the press arrives;
// finishing must not depend on the selection step.
TEST(Tutorial, PressingThePadBeforeSelectingFinishesToo) {
    Lesson lesson;
    lesson.Press();
    EXPECT_TRUE(lesson.screen.Save().TutorialFinished());
    EXPECT_FALSE(lesson.Circle().gameObject().ActiveSelf());
}
