#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

// The physics sample as a player sees it: things fall and come to rest on the floor,
// the shuttling platform carries its rider, and the lamp lights while the fallen box
// sits in its sensor.
TEST(Playground, BoxesFallRestAndRideAndTheSensorLights) {
    App::GameOptions o;
    o.headless = true;
    o.frames = 400;
    o.scene = "Playground";
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-playground-test").string();
    App::Game game(o);
    Engine::Scene& scene = *game.Scenes().CurrentScene();
    Engine::GameObject* rider = scene.Find("Rider");
    Engine::GameObject* platform = scene.Find("Platform");
    Engine::GameObject* box = scene.Find("Box B");
    Engine::GameObject* sensor = scene.Find("Sensor");
    ASSERT_TRUE(rider && platform && box && sensor);
    const float floorTop = -1.5f;

    for (int i = 0; i < 150; ++i)
        game.Frame();
    EXPECT_LT(box->transform().Position().y, floorTop + 0.8f) << "the box fell to the floor";
    EXPECT_GT(box->transform().Position().y, floorTop) << "and did not fall through it";
    auto* lamp = sensor->GetComponent<Engine::SpriteRenderer>();
    EXPECT_GT(lamp->GetColor().g, 0.6f) << "something lies in the sensor: the lamp is lit";

    float offset = rider->transform().Position().x - platform->transform().Position().x;
    for (int i = 0; i < 120; ++i)
        game.Frame();
    EXPECT_NEAR(rider->transform().Position().x - platform->transform().Position().x, offset, 0.15f)
        << "the rider stays on the moving platform";
    EXPECT_GT(rider->transform().Position().y, platform->transform().Position().y);
}
