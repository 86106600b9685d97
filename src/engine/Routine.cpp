#include "engine/Routine.h"

#include <array>
#include <mutex>
#include <new>

namespace Engine {

namespace RoutineFrames {
namespace {

constexpr std::size_t Step = 64;
constexpr std::size_t Classes = 16; // frames up to 1 KiB
constexpr std::size_t HeapFrame = Classes;
// A class with nothing free gets this many blocks in one heap call: several ovens
// burning at once start their routines without one each.
constexpr std::size_t BlocksPerChunk = 8;

// Every frame is preceded by the class it came from: the size a frame is given back
// with need not be the one it was asked for with (the compiler's own bookkeeping).
struct alignas(std::max_align_t) Tag {
    std::size_t sizeClass;
};
constexpr std::size_t TagBytes = sizeof(Tag);

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    Chunk* next;
};
constexpr std::size_t ChunkHeader = sizeof(Tag); // keeps the blocks aligned

struct Pools {
    std::mutex lock;
    std::array<FreeBlock*, Classes> free{};
    Chunk* chunks = nullptr; ///< every block ever made, kept for the whole run
};

Pools& KeptPools() {
    // Never destroyed: a routine may end during static destruction.
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / Step;
}

std::size_t BlockBytes(std::size_t sizeClass) {
    return TagBytes + (sizeClass + 1) * Step;
}

void* Tagged(void* block, std::size_t sizeClass) {
    auto* tag = new (block) Tag{sizeClass};
    return reinterpret_cast<unsigned char*>(tag) + TagBytes;
}

} // namespace

void* Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c >= Classes)
        return Tagged(::operator new(TagBytes + bytes), HeapFrame);
    Pools& pools = KeptPools();
    std::lock_guard hold(pools.lock);
    if (!pools.free[c]) {
        const std::size_t blockBytes = BlockBytes(c);
        auto* raw = static_cast<unsigned char*>(::operator new(ChunkHeader + BlocksPerChunk * blockBytes));
        pools.chunks = new (raw) Chunk{pools.chunks};
        for (std::size_t i = BlocksPerChunk; i-- > 0;)
            pools.free[c] = new (raw + ChunkHeader + i * blockBytes) FreeBlock{pools.free[c]};
    }
    FreeBlock* block = pools.free[c];
    pools.free[c] = block->next;
    return Tagged(block, c);
}

void Release(void* frame, std::size_t) noexcept {
    if (!frame)
        return;
    auto* block = static_cast<unsigned char*>(frame) - TagBytes;
    const std::size_t c = reinterpret_cast<Tag*>(block)->sizeClass;
    if (c == HeapFrame) {
        ::operator delete(block);
        return;
    }
    Pools& pools = KeptPools();
    std::lock_guard hold(pools.lock);
    pools.free[c] = new (block) FreeBlock{pools.free[c]};
}

std::size_t FreeBlocks(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c >= Classes)
        return 0;
    Pools& pools = KeptPools();
    std::lock_guard hold(pools.lock);
    std::size_t n = 0;
    for (FreeBlock* b = pools.free[c]; b; b = b->next)
        ++n;
    return n;
}

} // namespace RoutineFrames

bool Routine::StepHandle(Handle h, float scaledDt, float unscaledDt) {
    promise_type& p = h.promise();
    if (p.child) {
        // The nested routine takes this frame; its parent resumes in the frame it ends.
        if (StepHandle(p.child, scaledDt, unscaledDt))
            return true;
        DestroyTree(p.child);
        p.child = {};
    } else if (p.until) {
        if (!p.until())
            return true;
        p.until = nullptr;
    } else if (p.waitSeconds > 0) {
        p.waitSeconds -= p.unscaled ? unscaledDt : scaledDt;
        // Sums of frame times fall a hair short of round waits; don't lose a frame to that.
        if (p.waitSeconds > 1e-5f)
            return true;
    }
    p.waitSeconds = 0;
    h.resume();
    if (p.error) {
        auto error = std::exchange(p.error, nullptr);
        std::rethrow_exception(error);
    }
    return !h.done();
}

} // namespace Engine
