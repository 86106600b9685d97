#pragma once

#include <cstddef>
#include <vector>

namespace Engine {
class Scene;
class Canvas;
class Graphic;
} // namespace Engine

namespace Engine::UiTree {

/// Active, enabled canvases of these scenes in drawing order: sort order, then the
/// scene's place in the list, then creation.
std::vector<Canvas*> Canvases(const std::vector<Scene*>& scenes);
/// The same into `out` (cleared first), without allocating once it has grown.
void Canvases(const std::vector<Scene*>& scenes, std::vector<Canvas*>& out);
/// Room in the scan above and in `canvases` and `graphics` for every canvas there is
/// and every graphic of these scenes, hidden ones too: called when the scenes change,
/// so a panel first shown (or first tapped) in play grows nothing.
void MakeRoom(const std::vector<Scene*>& scenes, std::vector<Canvas*>& canvases,
              std::vector<Graphic*>& graphics);

/// The live graphics a canvas draws, in drawing order (depth first, later siblings
/// after earlier ones), leaving out branches that have a canvas of their own.
void Graphics(const Canvas& canvas, std::vector<Graphic*>& out);

} // namespace Engine::UiTree
