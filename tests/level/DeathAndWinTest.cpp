/*
 * Checks that touching a hazard or a win zone ends the level once, and what is reported and heard
 * when it does. Hazard and Zone build trigger objects through HazardKit's World, a player is put
 * on them, and frames let the contacts happen. The results are read from the lists of deaths and
 * wins that World gathers and from its effects source.
 */
#include "HazardKit.h"

#include "engine/render/SpriteRenderer.h"
#include "level/Damagable.h"
#include "level/WinTrigger.h"

#include <gtest/gtest.h>

#include <set>

using namespace Gameplay::Game;
using namespace Gameplay::Game::View;
using Gameplay::Common::SoundEffect;
using HazardKit::World;

namespace {

// The weapon, id and sound are set inside the builder, so they are in place before Make gets the
// object back. The reference returned points to a component owned by the scene.
Damagable& Hazard(World& w, const char* name, Engine::Vector2 at, WeaponType type, int id,
                  SoundEffect sound) {
    Engine::GameObject& go = w.Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
        auto& o = s.CreateGameObject(name, parent);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<Engine::BoxCollider2D>();
        box.SetSize({1, 1});
        box.SetIsTrigger(true);
        auto& d = o.AddComponent<Damagable>();
        d._weaponType = type;
        d._weaponId = id;
        d._deathSoundEffect = sound;
        return o;
    });
    return *go.GetComponent<Damagable>();
}

// With a picture count of 0 the list stays empty, which the zone must accept.
WinTrigger& Zone(World& w, Engine::Vector2 at, int pictures) {
    Engine::GameObject& go = w.Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
        auto& o = s.CreateGameObject("Win Zone", parent);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<Engine::BoxCollider2D>();
        box.SetSize({2, 2});
        box.SetIsTrigger(true);
        auto& win = o.AddComponent<WinTrigger>();
        win._sprite = &o.AddComponent<Engine::SpriteRenderer>();
        for (int i = 0; i < pictures; ++i)
            win._sprites.push_back(Engine::Sprite{});
        return o;
    });
    return *go.GetComponent<WinTrigger>();
}

} // namespace

TEST(Damagable, TwoHazardsTouchedInOneStepKillOnce) {
    World w(4);
    Hazard(w, "Saw", {0, 0}, WeaponType::Saw, 7, SoundEffect::DeathFromSaw);
    Hazard(w, "Fork", {0.5f, 0}, WeaponType::Fork, 2, SoundEffect::DeathFromFork);
    w.Frame();
    // The saw spans x -0.5 to 0.5 and the fork 0 to 1, so a player at 0.25 is inside both from its
    // first step.
    w.Player({0.25f, 0});
    w.Frames(3);
    ASSERT_EQ(w.deaths.size(), 1u);
    EXPECT_EQ(w.deaths[0].Level, 4);
    // Which of the two is met first is left open. The id must still belong to the weapon reported:
    // 7 with the saw, 2 with the fork.
    std::set<WeaponType> either{WeaponType::Saw, WeaponType::Fork};
    EXPECT_TRUE(either.count(w.deaths[0].WeaponType));
    EXPECT_EQ(w.deaths[0].WeaponId, w.deaths[0].WeaponType == WeaponType::Saw ? 7 : 2);
}

TEST(Damagable, LaterContactsAfterTheKillAreHarmless) {
    World w;
    Damagable& saw = Hazard(w, "Saw", {0, 0}, WeaponType::Saw, 1, SoundEffect::DeathFromSaw);
    Engine::GameObject& hero = w.Player({0, 0});
    w.Frames(2);
    ASSERT_EQ(w.deaths.size(), 1u);
    EXPECT_TRUE(saw.EndGame());
    // Leave, come back, and meet a hazard made after the kill (a knife pool growing).
    hero.transform().SetPosition({10, 0});
    w.Frames(2);
    // The hero leaves (10, 0) before the new knife is made there, so their first contact is the
    // later, deliberate move.
    hero.transform().SetPosition({0, 0});
    Damagable& late = Hazard(w, "Late Knife", {10, 0}, WeaponType::Knife, 9, SoundEffect::Death);
    w.Frames(2);
    hero.transform().SetPosition({10, 0});
    w.Frames(2);
    EXPECT_EQ(w.deaths.size(), 1u);
    // The late knife has killed nobody, yet it too counts the game as over.
    EXPECT_TRUE(late.EndGame());
}

TEST(Damagable, OnlyThePlayerIsKilled) {
    World w;
    Hazard(w, "Saw", {0, 0}, WeaponType::Saw, 1, SoundEffect::DeathFromSaw);
    auto& crate = w.scene.CreateGameObject("Crate");
    // A body without gravity stays on the saw for all three frames, so the contact is real and the
    // crate is spared for not being the player.
    crate.AddComponent<Engine::Rigidbody2D>().SetGravityScale(0);
    crate.AddComponent<Engine::BoxCollider2D>();
    w.Frames(3);
    EXPECT_TRUE(w.deaths.empty());
}

TEST(Damagable, OvenDeathIsQuieterThanTheOthers) {
    struct Case {
        SoundEffect effect;
        float volume;
    };
    for (Case c : {Case{SoundEffect::DeathFromOven, 0.04f}, Case{SoundEffect::DeathFromSaw, 0.3f},
                   Case{SoundEffect::DeathFromFork, 0.3f}}) {
        World w;
        // The weapon type is Oven in all three cases and just the sound effect changes, so the
        // volume must follow the effect: 0.04 for the oven's, 0.3 for the other two.
        Hazard(w, "Hazard", {0, 0}, WeaponType::Oven, 1, c.effect);
        w.Player({0, 0});
        w.Frames(2);
        ASSERT_EQ(w.deaths.size(), 1u);
        EXPECT_FLOAT_EQ(w.effects->Volume(), c.volume) << static_cast<int>(c.effect);
        EXPECT_TRUE(w.effects->IsPlaying());
        EXPECT_FALSE(w.effects->Loop());
    }
}

TEST(Damagable, SoundOffKillsSilently) {
    World w;
    w.sound->EnableSound(false);
    Hazard(w, "Saw", {0, 0}, WeaponType::Saw, 1, SoundEffect::DeathFromSaw);
    w.Player({0, 0});
    w.Frames(2);
    // The death is still reported; the setting affects the sound alone.
    EXPECT_EQ(w.deaths.size(), 1u);
    EXPECT_FALSE(w.effects->IsPlaying());
}

TEST(WinTrigger, StayingOrComingBackWinsOnce) {
    World w(5);
    // No pictures are given, so this also shows that a zone can win without one.
    WinTrigger& zone = Zone(w, {0, 0}, 0);
    Engine::GameObject& hero = w.Player({0, 0});
    // Ten frames inside, then a way out and back: neither the long stay nor the second entry may
    // add a win.
    w.Frames(10);
    hero.transform().SetPosition({10, 0});
    w.Frames(2);
    hero.transform().SetPosition({0, 0});
    w.Frames(2);
    ASSERT_EQ(w.wins.size(), 1u);
    EXPECT_TRUE(zone.Won());
    EXPECT_EQ(w.wins[0].Level, 5);
    EXPECT_EQ(w.wins[0].TimeValue, 0.0f) << "no stopwatch bound";
}

TEST(WinTrigger, ThePictureIsOneOfTheListAndFollowsTheSeed) {
    std::set<int> seen;
    // Two separate worlds are built alike. The set keeps distinct indexes, so a size of 1 at the
    // end means that both runs chose the same picture.
    for (int run = 0; run < 2; ++run) {
        World w;
        WinTrigger& zone = Zone(w, {0, 0}, 3);
        w.Frame();
        ASSERT_GE(zone.PictureIndex(), 0);
        ASSERT_LT(zone.PictureIndex(), 3);
        seen.insert(zone.PictureIndex());
    }
    EXPECT_EQ(seen.size(), 1u) << "the same seed shows the same picture";
    World w;
    // With an empty list there is nothing to choose, and -1 stands for no picture.
    EXPECT_EQ(Zone(w, {0, 0}, 0).PictureIndex(), -1);
}
