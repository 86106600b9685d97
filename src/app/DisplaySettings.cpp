/*
 * Reads and writes the saved window and player settings as one small JSON file. Load passes the
 * text through the parser and FromJson, where an absent key keeps its default but a wrong one
 * rejects the whole file. A rejected file is moved aside and the defaults are used, so loading
 * reports trouble through `warning`. Save writes the same keys that FromJson reads, so the two
 * must change together.
 */
#include "app/DisplaySettings.h"

#include "engine/AtomicFile.h"
#include "engine/JsonFile.h"

namespace App {
namespace {

// Raising this makes FromJson refuse files of the earlier version until it learns to read them.
constexpr int Version = 1;
constexpr std::size_t MaxBytes = 64 * 1024;

// Out-of-range values throw and are not clamped: uiScale 200 gives "uiScale: value 200 is outside
// 100..150".
int ReadInt(const nlohmann::json& doc, const char* key, int lo, int hi, int fallback) {
    if (!doc.contains(key))
        return fallback;
    const auto& v = doc.at(key);
    // A number written as 100.0 is a float to the JSON library and is refused.
    if (!v.is_number_integer())
        throw Engine::ContentError(std::string(key) + ": expected a whole number");
    // Read wide and narrowed only after the range test, so 3000000000 is reported as out of range
    // instead of being cut to an int.
    long long n = v.get<long long>();
    if (n < lo || n > hi)
        throw Engine::ContentError(std::string(key) + ": value " + std::to_string(n) + " is outside " +
                                   std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(n);
}

bool ReadBool(const nlohmann::json& doc, const char* key, bool fallback) {
    if (!doc.contains(key))
        return fallback;
    if (!doc.at(key).is_boolean())
        throw Engine::ContentError(std::string(key) + ": expected true or false");
    return doc.at(key).get<bool>();
}

DisplaySettings FromJson(const nlohmann::json& doc) {
    if (!doc.is_object())
        throw Engine::ContentError("expected an object");
    // A file without a version counts as current.
    if (ReadInt(doc, "version", 1, Version, Version) != Version)
        throw Engine::ContentError("version: unsupported");
    DisplaySettings read;
    // Both coordinates are needed: with only x saved, the window is centred.
    read.positioned = doc.contains("x") && doc.contains("y");
    // Negative places are valid, as a monitor can sit left of or above the main one.
    read.x = ReadInt(doc, "x", -MaxWindowSide, MaxWindowSide, 0);
    read.y = ReadInt(doc, "y", -MaxWindowSide, MaxWindowSide, 0);
    read.width = ReadInt(doc, "width", MinWindowWidth, MaxWindowSide, read.width);
    read.height = ReadInt(doc, "height", MinWindowHeight, MaxWindowSide, read.height);
    read.fullscreen = ReadBool(doc, "fullscreen", read.fullscreen);
    read.musicVolume = ReadInt(doc, "musicVolume", 0, 100, read.musicVolume);
    read.soundVolume = ReadInt(doc, "soundVolume", 0, 100, read.soundVolume);
    read.uiScale = ReadInt(doc, "uiScale", 100, 150, read.uiScale);
    read.reduceMotion = ReadBool(doc, "reduceMotion", read.reduceMotion);
    return read;
}

} // namespace

// `warning` is written only when something went wrong, so the caller should pass it in empty.
DisplaySettings DisplaySettings::Load(const std::filesystem::path& path, std::string& warning) {
    DisplaySettings s;
    std::string text, error;
    switch (Engine::ReadFileLimited(path, MaxBytes, text, error)) {
    case Engine::ReadStatus::Missing:
        return s;
    case Engine::ReadStatus::Failed:
        warning = path.string() + ": cannot be read (" + error + "); the window opens with its defaults";
        return s;
    case Engine::ReadStatus::Ok:
        break;
    }
    std::string problem;
    // FromJson's errors name only the key, so the inner catch puts the path in front; the parser's
    // errors skip that step.
    try {
        nlohmann::json doc = Engine::ParseJson(text, path.string());
        try {
            return FromJson(doc);
        } catch (const std::exception& e) {
            problem = path.string() + ": " + e.what();
        }
    } catch (const Engine::ContentError& e) {
        problem = e.what(); // already names the file
    }
    std::string moveError;
    // Moving the damaged file away keeps the next Save, which writes to the same path, from
    // replacing it. A file that could not be read at all is left in place.
    auto kept = Engine::MoveAside(path, moveError);
    warning = problem + "; the window opens with its defaults" +
              (kept.empty() ? " (the file could not be kept aside: " + moveError + ")"
                            : " (the file is kept as " + kept.filename().string() + ")");
    return s;
}

std::string DisplaySettings::Save(const std::filesystem::path& path) const {
    // The ordered type keeps the keys in the order they are set here; the plain one would sort
    // them by name.
    nlohmann::ordered_json doc;
    doc["version"] = Version;
    // Leaving both keys out is how an unplaced window is stored; writing 0,0 would pin it to the
    // corner on the next run.
    if (positioned) {
        doc["x"] = x;
        doc["y"] = y;
    }
    doc["width"] = width;
    doc["height"] = height;
    doc["fullscreen"] = fullscreen;
    doc["musicVolume"] = musicVolume;
    doc["soundVolume"] = soundVolume;
    doc["uiScale"] = uiScale;
    doc["reduceMotion"] = reduceMotion;
    return Engine::WriteFileAtomically(path, doc.dump(2) + "\n").error;
}

} // namespace App
