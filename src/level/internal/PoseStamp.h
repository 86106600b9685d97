#pragma once

#include "engine/Transform.h"

#include <cstdint>

namespace Gameplay::Game::View::Internal {

/// Tells whether a transform's world pose may differ from when it was last stamped: the
/// pose depends only on its own values and its ancestors', every change of those bumps
/// a version, and versions only grow. While no transform anywhere changed parent (the
/// hierarchy version) the chain is the same one, so its sum of versions is the same
/// exactly when nothing on it changed.
struct PoseStamp {
    std::uint64_t hierarchy = ~std::uint64_t{0};
    std::uint64_t versions = 0;

    static PoseStamp Of(const Engine::Transform& t) {
        PoseStamp s{Engine::Transform::HierarchyVersion(), 0};
        for (const Engine::Transform* at = &t; at; at = at->Parent())
            s.versions += at->Version();
        return s;
    }
    bool operator==(const PoseStamp&) const = default;
};

} // namespace Gameplay::Game::View::Internal
