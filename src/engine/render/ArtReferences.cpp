#include "engine/render/ArtReferences.h"

#include "engine/JsonFile.h"

#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Engine {
namespace {

// Content files are small; a larger one is not content and is not followed.
constexpr std::uintmax_t MaxFileBytes = 4u << 20;

// Looked up by the strings of a file as they stand, without a copy of each.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;
/// A content file by the name other files give it.
using FileNames = std::unordered_map<std::string, std::filesystem::path, NameHash, std::equal_to<>>;

/// The JSON files in `dir`, by name with or without the extension ("Fork.json", "Fork"),
/// added to `into` over what is there: the last folder added wins a name.
void AddFiles(FileNames& into, const std::filesystem::path& dir, bool keepExtension) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json")
            into[keepExtension ? it->path().filename().string() : it->path().stem().string()] = it->path();
}

/// Calls `take` with each string of a JSON text that has no escapes (names never do).
template <typename Take> void Strings(std::string_view text, Take&& take) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        std::size_t end = i + 1;
        bool escaped = false;
        while (end < text.size() && text[end] != '"') {
            if (text[end] == '\\') {
                escaped = true;
                ++end;
            }
            ++end;
        }
        if (end >= text.size())
            return;
        if (!escaped)
            take(text.substr(i + 1, end - i - 1));
        i = end;
    }
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

} // namespace

std::vector<std::string> ReferencedArt(const std::vector<std::filesystem::path>& files,
                                       const std::filesystem::path& contentDir) {
    // An animation's name wins over a prefab's, and a prefab's over a level template's.
    FileNames targets;
    AddFiles(targets, contentDir / "levels", false);
    AddFiles(targets, contentDir / "prefabs", false);
    AddFiles(targets, contentDir / "anim", true);
    std::vector<std::filesystem::path> pending(files.rbegin(), files.rend());
    std::set<std::filesystem::path> visited;
    NameSet seenArt;
    std::vector<std::string> art;
    std::string text;
    while (!pending.empty()) {
        std::filesystem::path file = std::move(pending.back());
        pending.pop_back();
        if (!visited.insert(file).second)
            continue;
        try {
            text = ReadTextFile(file, MaxFileBytes);
        } catch (const std::exception&) {
            continue;
        }
        std::vector<const std::filesystem::path*> met; // followed in the order met
        Strings(text, [&](std::string_view s) {
            if (EndsWith(s, ".svg")) {
                if (seenArt.find(s) == seenArt.end()) {
                    seenArt.emplace(s);
                    art.emplace_back(s);
                }
            } else if (auto it = targets.find(s); it != targets.end()) {
                met.push_back(&it->second);
            }
        });
        for (auto it = met.rbegin(); it != met.rend(); ++it)
            pending.push_back(**it);
    }
    return art;
}

} // namespace Engine
