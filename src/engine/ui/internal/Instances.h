#pragma once

#include <algorithm>
#include <new>
#include <vector>

namespace Engine::UiInstances {

/// Every live object of a kind, in creation order (main thread only), so per-frame code
/// finds the canvases, buttons or labels without walking and casting every component of
/// the scenes. The kind adds itself in its constructor and leaves in its destructor.
template <class T> class List {
public:
    static const std::vector<T*>& All() { return Items(); }
    /// Bumped whenever one is made or goes, so a caller can tell its copy is stale.
    static unsigned Revision() { return RevisionSlot(); }

    static void Add(T* item) {
        Items().push_back(item);
        ++RevisionSlot();
    }
    static void Remove(T* item) {
        auto& all = Items();
        if (auto it = std::find(all.begin(), all.end(), item); it != all.end())
            all.erase(it);
        ++RevisionSlot();
    }

private:
    static std::vector<T*>& Items() {
        // Never destroyed, since objects held by statics may outlive a local; made in place
        // so that a kind first asked for in play (a frame's question) takes nothing from the heap.
        alignas(std::vector<T*>) static unsigned char storage[sizeof(std::vector<T*>)];
        static auto* all = new (storage) std::vector<T*>;
        return *all;
    }
    static unsigned& RevisionSlot() {
        static unsigned revision = 0;
        return revision;
    }
};

/// Bumped whenever a button's flag or enabled state, a canvas group's flags or enabled
/// state, or a canvas's sort order changes: with the lists' revisions and the scene's
/// make-up it tells a caller that which buttons can be pressed, and on which layer, holds.
inline unsigned& PressableRevision() {
    static unsigned revision = 0;
    return revision;
}

} // namespace Engine::UiInstances
