#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

/// The device identifier: 32 lowercase hex digits, stable for this device.
///
/// Taken, in this order, from the identifier kept in the data dir, from an
/// app-specific hash of the machine id (so the raw machine id never leaves the
/// machine), or made up at random. Whatever is picked is kept in the data dir,
/// so the player's progress (whose keys include it) survives a changed or
/// missing machine id.
class DeviceId {
public:
    static constexpr const char* FileName = "device-id";

    /// For the game: Paths::DataDir(), the system's machine id files.
    static std::string Get();

    /// `persist` false writes nothing (inspection tools); a random identifier
    /// is then not stable, so callers that must find saved entries should
    /// check HasStableSource first.
    static std::string
    Resolve(const std::filesystem::path& dataDir, bool persist = true,
            const std::vector<std::filesystem::path>& machineIdFiles = SystemMachineIdFiles());

    /// Whether Resolve would return a stable identifier without writing anything.
    static bool
    HasStableSource(const std::filesystem::path& dataDir,
                    const std::vector<std::filesystem::path>& machineIdFiles = SystemMachineIdFiles());

    static std::vector<std::filesystem::path> SystemMachineIdFiles();
};

} // namespace Engine
