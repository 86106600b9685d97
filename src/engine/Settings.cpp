/*
 * Answers dotted-path lookups from one JSON document held in a process-wide state. The first
 * lookup loads the content directory's settings.json unless LoadFrom has already supplied another
 * file. The typed getters go through Get, which turns a missing key into a ContentError, then
 * check the JSON type before converting. References returned by Get point into the held document,
 * so LoadFrom and Reset invalidate them.
 */
#include "engine/Settings.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Engine {
namespace {

struct SettingsState {
    std::unique_ptr<nlohmann::json> root;
    std::string source;
    unsigned revision = 1;
};

// Built on first call, so it is ready even when asked for during another file's static
// initialisation.
SettingsState& State() {
    static SettingsState s;
    return s;
}

/// Like every content file, the settings carry the version of their format.
std::unique_ptr<nlohmann::json> Read(const std::filesystem::path& file) {
    auto root = std::make_unique<nlohmann::json>(ReadJsonFile(file));
    if (!root->is_object() || !root->contains("version") || (*root)["version"] != 1)
        throw ContentError(file.string() + ": expected an object with \"version\": 1");
    return root;
}

// When Read throws, root stays null and the next lookup tries the file again. Loading here leaves
// the revision alone.
const nlohmann::json& Root() {
    SettingsState& s = State();
    if (!s.root) {
        auto file = Paths::ContentDir() / "settings.json";
        s.root = Read(file);
        s.source = file.string();
    }
    return *s.root;
}

// Takes one key per turn: "physics.layers" steps into "physics", then looks up "layers" there.
// Null means a key is absent or the path goes through something that is not an object. An empty
// path gives the whole document.
const nlohmann::json* Find(std::string_view path) {
    const nlohmann::json* node = &Root();
    while (!path.empty()) {
        auto dot = path.find('.');
        std::string key(path.substr(0, dot));
        if (!node->is_object())
            return nullptr;
        auto it = node->find(key);
        if (it == node->end())
            return nullptr;
        node = &*it;
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return node;
}

[[noreturn]] void Fail(std::string_view path, const char* what) {
    throw ContentError(State().source + ": " + std::string(path) + ": " + what);
}

} // namespace

const nlohmann::json& Settings::Get(std::string_view path) {
    const nlohmann::json* v = Find(path);
    if (!v)
        Fail(path, "missing");
    return *v;
}

bool Settings::Has(std::string_view path) {
    return Find(path) != nullptr;
}

std::string Settings::String(std::string_view path) {
    const auto& v = Get(path);
    if (!v.is_string())
        Fail(path, "expected a string");
    return v.get<std::string>();
}

int Settings::Int(std::string_view path) {
    const auto& v = Get(path);
    if (!v.is_number_integer())
        Fail(path, "expected a whole number");
    auto n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        Fail(path, "out of range");
    return static_cast<int>(n);
}

// With 0..10, -3 is held as signed, passes the unsigned test and fails the minimum.
int Settings::Int(std::string_view path, int min, int max) {
    const auto& v = Get(path);
    // Whole numbers from 0 up are unsigned in the parser; above 2^63 they would wrap as signed.
    bool ok =
        v.is_number_integer() &&
        !(v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(max)) &&
        v.get<long long>() >= min && v.get<long long>() <= max;
    if (!ok)
        throw ContentError(State().source + ": " + std::string(path) + ": expected a whole number in " +
                           std::to_string(min) + ".." + std::to_string(max) + ", got " + v.dump());
    return static_cast<int>(v.get<long long>());
}

float Settings::Float(std::string_view path) {
    const auto& v = Get(path);
    if (!v.is_number())
        Fail(path, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d))
        Fail(path, "expected a finite number");
    return static_cast<float>(d);
}

bool Settings::Bool(std::string_view path) {
    const auto& v = Get(path);
    if (!v.is_boolean())
        Fail(path, "expected true or false");
    return v.get<bool>();
}

// Read finishes before the assignment, so a file that fails to load leaves the old settings,
// source and revision in place.
void Settings::LoadFrom(const std::filesystem::path& file) {
    State().root = Read(file);
    State().source = file.string();
    ++State().revision;
}

// The next lookup loads the default settings.json, even if LoadFrom had chosen another file.
void Settings::Reset() {
    State().root.reset();
    ++State().revision;
}

unsigned Settings::Revision() {
    return State().revision;
}

} // namespace Engine
