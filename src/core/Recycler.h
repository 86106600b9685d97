#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace Varnel::Core {

/// Memory for what game-services events make and drop again (commands, their responders
/// and lists): blocks are kept by size when released and handed out again, so a second
/// sign-in or progress report costs no heap call. Blocks up to MaxBlock bytes are kept;
/// larger ones go to the heap as usual. Main thread only.
namespace Recycler {
inline constexpr std::size_t MaxBlock = 512;
void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes) noexcept;
/// Makes blocks ahead of need: `count` on the shelf of every size up to `upTo` bytes (at
/// most MaxBlock), counting those already there, so the first event needing them makes
/// no heap call.
void Reserve(std::size_t count, std::size_t upTo);
} // namespace Recycler

/// A standard allocator over the Recycler, for std::allocate_shared and containers.
template <class T> struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U> RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not kept");
        return static_cast<T*>(Recycler::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Recycler::Give(p, n * sizeof(T)); }

    template <class U> bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};

/// Text carried by a command for the length of one event (an achievement's id).
using RecycledString = std::basic_string<char, std::char_traits<char>, RecyclingAllocator<char>>;

} // namespace Varnel::Core
