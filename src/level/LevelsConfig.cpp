/*
 * Turns the level list JSON into a LevelsConfig, checking fields as it goes. Parse makes the
 * document and passes it to FromJson, which checks the header and then walks the entries in order.
 * The first fault goes through Fail and throws, so a partial list is never returned. Entry order
 * is kept, since a level's number is its position.
 */
#include "level/LevelsConfig.h"

#include "engine/JsonFile.h"
#include "services/SaveService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Gameplay::Game {

namespace {

// Never returns, so code after a failed check can use the value without an else. A message reads
// like "levels.json: levels[0].name: expected a non-empty string".
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
    throw Engine::ContentError(source + ": " + where + ": " + what);
}

std::string EntryName(std::size_t index) {
    return "levels[" + std::to_string(index) + "]";
}

// A template names a file under content/levels: no directories, no way out of it.
bool PlainName(const std::string& s) {
    // Both kinds of slash are refused on every platform. A NUL, which a JSON string can carry as
    // an escape, would end the name early wherever it is used as a C string.
    return !s.empty() && s.find_first_of("/\\") == std::string::npos && s != "." && s != ".." &&
           s.find('\0') == std::string::npos;
}

} // namespace

LevelsConfig LevelsConfig::Parse(const std::string& json, const std::string& source) {
    return FromJson(Engine::ParseJson(json, source), source);
}

LevelsConfig LevelsConfig::FromJson(const nlohmann::json& doc, const std::string& source) {
    if (!doc.is_object())
        Fail(source, "document", "expected an object with \"version\" and \"levels\"");
    auto version = doc.find("version");
    // The type is tested before the value is read, so "1" in quotes and 1.0 are both refused.
    if (version == doc.end() || !version->is_number_integer() || version->get<int>() != 1)
        Fail(source, "version", "expected \"version\": 1");
    auto list = doc.find("levels");
    if (list == doc.end() || !list->is_array())
        Fail(source, "levels", "expected a list of levels");

    LevelsConfig config;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        std::string where = EntryName(i);
        if (!e.is_object())
            Fail(source, where, "expected an object");
        LevelData level;

        auto name = e.find("name");
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
            Fail(source, where + ".name", "expected a non-empty string");
        level.name = name->get<std::string>();
        if (std::find(Services::SaveService::FixedKeys.begin(), Services::SaveService::FixedKeys.end(),
                      level.name) != Services::SaveService::FixedKeys.end())
            Fail(source, where + ".name",
                 "'" + level.name +
                     "' is a key of the saved progress: the level's best time would overwrite it");
        // One insert both tests and records the name. The comparison is exact, so "Kitchen 1" and
        // "kitchen 1" count as two names.
        if (!names.insert(level.name).second)
            Fail(source, where + ".name",
                 "'" + level.name + "' is used by an earlier level (best times are kept by name)");
        where += " ('" + level.name + "')";

        auto tmpl = e.find("template");
        if (tmpl == e.end() || !tmpl->is_string() || !PlainName(tmpl->get<std::string>()))
            Fail(source, where + ".template", "expected the name of a file of content/levels (no path)");
        level.levelTemplate = tmpl->get<std::string>();

        // Optional: without it the level keeps LevelData's default of 2.
        if (auto count = e.find("cockroachCount"); count != e.end()) {
            if (!count->is_number_integer())
                Fail(source, where + ".cockroachCount", "expected a whole number");
            // Read as 64 bits so the range test sees the real number: 4294967297 is refused, where
            // 32 bits could wrap it to 1.
            long long n = count->get<long long>();
            if (n < 1 || n > 32)
                Fail(source, where + ".cockroachCount", "expected 1..32, got " + std::to_string(n));
            level.cockroachCount = static_cast<std::int32_t>(n);
        }

        if (auto off = e.find("disabledButtons"); off != e.end()) {
            if (!off->is_array())
                Fail(source, where + ".disabledButtons", "expected a list of pad names");
            for (std::size_t k = 0; k < off->size(); ++k) {
                const nlohmann::json& b = (*off)[k];
                std::string field = where + ".disabledButtons[" + std::to_string(k) + "]";
                // Anything but a string becomes nullopt here, so a number and an unknown pad name
                // end in the same error.
                auto type = b.is_string() ? ButtonTypeFromName(b.get<std::string>()) : std::nullopt;
                if (!type)
                    Fail(source, field,
                         "expected one of \"Left\", \"Right\", \"Jump\", \"Crouch\", \"Activate\" (got " +
                             b.dump() + ")");
                level.disabledButtons.push_back(*type);
            }
        }
        // The level is moved out, and the next entry starts from a fresh LevelData, so no optional
        // value carries over.
        config.levels.push_back(std::move(level));
    }
    return config;
}

} // namespace Gameplay::Game
