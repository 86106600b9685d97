// settings.json: the physics block, the display size and the other typed reads.
#include "FuzzSupport.h"

#include "engine/Settings.h"
#include "engine/physics/PhysicsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    Fuzz::Refusable([&] {
        // A refused file leaves the outer call here, so the typed reads below run only on settings
        // that loaded.
        Engine::Settings::LoadFrom(Fuzz::ScratchFile(Fuzz::Text(data, size), "settings.json"));
        // Each read has its own guard, so one refused value does not keep the others from being
        // tried.
        Fuzz::Refusable([] { (void)Engine::PhysicsSettings::FromSettings(); });
        Fuzz::Refusable([] { (void)Engine::Settings::Int("display.logicalWidth", 16, 8192); });
        Fuzz::Refusable([] { (void)Engine::Settings::String("display.title"); });
        Fuzz::Refusable([] { (void)Engine::Settings::Float("physics.gravity"); });
        Fuzz::Refusable([] { (void)Engine::Settings::Bool("physics.queriesHitTriggers"); });
    });
    // Settings are shared by the process; without this, one input's values could reach the next.
    Engine::Settings::Reset();
    return 0;
}
