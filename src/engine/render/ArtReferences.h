#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

/// The art (".svg" names) that these content files mention, and the files they in turn
/// name: a prefab ("Fork": content/prefabs/Fork.json), an animation ("crew.json":
/// content/anim/crew.json) or a level template ("Level07": content/levels/Level07.json).
/// Each name once, in the order met. Unreadable files are passed over: this only tells
/// what to rasterise ahead, and loading the content reports what is wrong with it.
std::vector<std::string> ReferencedArt(const std::vector<std::filesystem::path>& files,
                                       const std::filesystem::path& contentDir);

} // namespace Engine
