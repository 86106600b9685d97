#include "engine/Routine.h"

#include <array>
#include <mutex>
#include <new>

namespace Engine {

namespace RoutineFrames {
namespace {

constexpr std::size_t Step = 64;
constexpr std::size_t Classes = 16; // up to 1 KiB
// A class with nothing free gets this many blocks in one heap call: several ovens
// burning at once start their routines without one each.
constexpr std::size_t BlocksPerChunk = 8;

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    Chunk* next;
};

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

// Blocks start on a 64-byte boundary past the chunk's header.
constexpr std::size_t Header = Step;
static_assert(sizeof(Chunk) <= Header && alignof(std::max_align_t) <= Step);

std::size_t ClassOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / Step;
}

} // namespace

void* Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c >= Classes)
        return ::operator new(bytes);
    Pools& pools = KeptPools();
    std::lock_guard hold(pools.lock);
    if (!pools.free[c]) {
        const std::size_t blockBytes = (c + 1) * Step;
        auto* raw = static_cast<unsigned char*>(::operator new(Header + BlocksPerChunk * blockBytes));
        auto* chunk = new (raw) Chunk{pools.chunks};
        pools.chunks = chunk;
        for (std::size_t i = BlocksPerChunk; i-- > 0;)
            pools.free[c] = new (raw + Header + i * blockBytes) FreeBlock{pools.free[c]};
    }
    FreeBlock* block = pools.free[c];
    pools.free[c] = block->next;
    return block;
}

void Release(void* frame, std::size_t bytes) noexcept {
    if (!frame)
        return;
    const std::size_t c = ClassOf(bytes);
    if (c >= Classes) {
        ::operator delete(frame);
        return;
    }
    Pools& pools = KeptPools();
    std::lock_guard hold(pools.lock);
    pools.free[c] = new (frame) FreeBlock{pools.free[c]};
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
