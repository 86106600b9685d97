/*
 * Converts between UTC time points and file times, and between file times and their JSON. Both
 * count in 100-nanosecond ticks, so a conversion is one addition or subtraction and loses nothing:
 * the 1970 epoch becomes 116444736000000000, and file time 0 gives 1601-01-01. Only FromJson
 * checks the range.
 */
#include "services/JsonDateTime.h"

#include "engine/JsonFile.h"

namespace Gameplay::Game::Services {
namespace {
// 1601-01-01 to 1970-01-01 in 100-nanosecond ticks.
constexpr std::int64_t UnixEpochAsFileTime = 116444736000000000;
} // namespace

JsonDateTime JsonDateTime::FromDateTime(UtcDateTime time) {
    return {time.time_since_epoch().count() + UnixEpochAsFileTime};
}

UtcDateTime JsonDateTime::ToDateTime() const {
    return UtcDateTime(UtcTicks(value - UnixEpochAsFileTime));
}

std::string JsonDateTime::ToJson() const {
    return "{\"value\":" + std::to_string(value) + "}";
}

std::optional<JsonDateTime> JsonDateTime::FromJson(std::string_view text) {
    try {
        nlohmann::json j = Engine::ParseJson(text, "JsonDateTime", {.maxBytes = 4096, .maxDepth = 4});
        if (!j.is_object())
            return std::nullopt;
        auto it = j.find("value");
        if (it == j.end() || !it->is_number_integer())
            return std::nullopt;
        // Compared while still unsigned, since a number above the signed 64-bit range could turn
        // negative in the read below.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(MaxValue))
            return std::nullopt;
        std::int64_t v = it->get<std::int64_t>();
        if (v < MinValue || v > MaxValue)
            return std::nullopt;
        return JsonDateTime{v};
    } catch (const Engine::ContentError&) {
        return std::nullopt;
    }
}

} // namespace Gameplay::Game::Services
