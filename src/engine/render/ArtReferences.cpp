#include "engine/render/ArtReferences.h"

#include "engine/JsonFile.h"

#include <set>
#include <string_view>

namespace Engine {
namespace {

// Content files are small; a larger one is not content and is not followed.
constexpr std::uintmax_t MaxFileBytes = 4u << 20;

/// The JSON files in `dir` by name, with or without the extension ("Fork.json", "Fork").
std::set<std::string> FileNames(const std::filesystem::path& dir, bool keepExtension) {
    std::set<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json")
            names.insert(keepExtension ? it->path().filename().string() : it->path().stem().string());
    return names;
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
    const std::set<std::string> prefabs = FileNames(contentDir / "prefabs", false);
    const std::set<std::string> levels = FileNames(contentDir / "levels", false);
    const std::set<std::string> anims = FileNames(contentDir / "anim", true);
    std::vector<std::filesystem::path> pending(files.rbegin(), files.rend());
    std::set<std::filesystem::path> visited;
    std::set<std::string, std::less<>> seenArt;
    std::vector<std::string> art;
    while (!pending.empty()) {
        std::filesystem::path file = std::move(pending.back());
        pending.pop_back();
        if (!visited.insert(file).second)
            continue;
        std::string text;
        try {
            text = ReadTextFile(file, MaxFileBytes);
        } catch (const std::exception&) {
            continue;
        }
        std::vector<std::filesystem::path> named; // followed in the order met
        Strings(text, [&](std::string_view s) {
            std::string name(s);
            if (EndsWith(s, ".svg")) {
                if (seenArt.insert(name).second)
                    art.push_back(std::move(name));
            } else if (anims.count(name)) {
                named.push_back(contentDir / "anim" / name);
            } else if (prefabs.count(name)) {
                named.push_back(contentDir / "prefabs" / (name + ".json"));
            } else if (levels.count(name)) {
                named.push_back(contentDir / "levels" / (name + ".json"));
            }
        });
        pending.insert(pending.end(), named.rbegin(), named.rend());
    }
    return art;
}

} // namespace Engine
