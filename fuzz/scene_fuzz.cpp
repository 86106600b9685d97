// Scene files, built into a scene with the engine's own components and stepped: a
// bad field is logged and skipped, a bad file refused, and what is built runs.
#include "FuzzSupport.h"

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    Fuzz::Refusable([&] {
        auto file = Engine::SceneFile::Parse(Fuzz::Text(data, size), "fuzz-scene.json");
        Engine::Scene scene("Fuzz");
        file->Populate(scene);
        for (int frame = 0; frame < 3; ++frame) {
            scene.StartPending();
            Engine::PhysicsWorld::StepScene(scene, 1.0f / 60);
            scene.Update();
            scene.LateUpdate();
            scene.EndFrame();
        }
    });
    return 0;
}
