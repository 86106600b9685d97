/*
 * Keeps one linked list of free blocks per size class: Take pops from it, Give pushes onto it and
 * Reserve fills it ahead. A block's class comes from the byte count alone, so Give must get the
 * same count that Take got.
 */
#include "core/Recycler.h"

#include <algorithm>
#include <array>

namespace Varnel::Core::Recycler {
namespace {

constexpr std::size_t Step = alignof(std::max_align_t);
constexpr std::size_t Classes = MaxBlock / Step;

struct FreeBlock {
    FreeBlock* next;
};

/// Released blocks by size class. Freed at exit; a block given back after that goes
/// straight to the heap.
struct Shelves {
    std::array<FreeBlock*, Classes> free{};
    bool open = true;
    ~Shelves() {
        open = false;
        for (FreeBlock*& head : free)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

Shelves& TheShelves() {
    static Shelves shelves;
    return shelves;
}

// With a Step of 16, 1 to 16 bytes give class 0, 17 gives 1 and 512 gives 31. Zero would wrap
// round, so callers handle it first.
std::size_t ClassOf(std::size_t bytes) {
    return (bytes + Step - 1) / Step - 1;
}

} // namespace

void* Take(std::size_t bytes) {
    if (bytes == 0 || bytes > MaxBlock)
        return ::operator new(bytes == 0 ? 1 : bytes);
    Shelves& shelves = TheShelves();
    std::size_t c = ClassOf(bytes);
    if (FreeBlock* block = shelves.free[c]; block && shelves.open) {
        shelves.free[c] = block->next;
        return block;
    }
    // Allocates the full class size, not the size asked for, so the block can later serve any
    // request of its class: with a Step of 16, 20 bytes get 32.
    return ::operator new((c + 1) * Step);
}

void Reserve(std::size_t count, std::size_t upTo) {
    Shelves& shelves = TheShelves();
    if (!shelves.open || upTo == 0)
        return;
    for (std::size_t c = 0; c <= ClassOf(std::min(upTo, MaxBlock)); ++c) {
        std::size_t held = 0;
        for (const FreeBlock* b = shelves.free[c]; b && held < count; b = b->next)
            ++held;
        for (; held < count; ++held) {
            auto* made = static_cast<FreeBlock*>(::operator new((c + 1) * Step));
            made->next = shelves.free[c];
            shelves.free[c] = made;
        }
    }
}

void Give(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    Shelves& shelves = TheShelves();
    if (bytes == 0 || bytes > MaxBlock || !shelves.open) {
        ::operator delete(block);
        return;
    }
    std::size_t c = ClassOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    // The link overwrites the block's first bytes, so any object in it must already be destroyed.
    freed->next = shelves.free[c];
    shelves.free[c] = freed;
}

} // namespace Varnel::Core::Recycler
