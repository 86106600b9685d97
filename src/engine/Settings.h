#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

/// content/settings.json: values the game fixes at build time (persisted-format
/// secrets, service ids, physics layers...). Read once; a missing file or a
/// missing key is an error that names the key. Main thread only. One of the runtime's
/// few process-wide services (Time, Input, Log, Settings, Paths).
class Settings {
public:
    /// Dotted path into the settings object: "physics.queriesHitTriggers".
    static std::string String(std::string_view path);
    static int Int(std::string_view path);
    /// A whole number within min..max, else ContentError naming the file, the path and the range.
    static int Int(std::string_view path, int min, int max);
    static float Float(std::string_view path);
    static bool Bool(std::string_view path);
    static bool Has(std::string_view path);
    /// The JSON value at `path` (include <nlohmann/json.hpp> to use it).
    static const nlohmann::json& Get(std::string_view path);

    /// Replaces the loaded settings (tests; a --settings flag).
    static void LoadFrom(const std::filesystem::path& file);
    static void Reset();
    /// Changes whenever the settings are replaced or reset, so an answer read from
    /// them can be kept until then.
    static unsigned Revision();
};

} // namespace Engine
