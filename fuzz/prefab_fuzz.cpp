// Prefab files, instantiated into a scene and stepped.
#include "FuzzSupport.h"

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

// Takes a parsed prefab through one whole frame; a ContentError at any stage counts as a refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    Fuzz::Refusable([&] {
        auto prefab = Engine::Prefab::Parse(Fuzz::Text(data, size), "fuzz-prefab.json");
        Engine::Scene scene("Fuzz");
        prefab->Instantiate(scene);
        // Start comes first, so the physics step and Update run on started components.
        scene.StartPending();
        Engine::PhysicsWorld::StepScene(scene, 1.0f / 60);
        scene.Update();
        scene.EndFrame();
    });
    return 0;
}
