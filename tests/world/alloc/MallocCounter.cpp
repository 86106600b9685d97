/*
 * Keeps process-wide counts of allocation calls and of frees, so that reading them before and
 * after some code tells how often it used the heap. Requests are counted, not bytes or successes.
 */
#include "MallocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// Our definitions take the place of glibc's malloc family for the whole program; each counts
// and forwards to glibc's own implementation.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
// Constant-initialised, so allocations made before main, during static construction, are counted
// correctly too.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> frees{0};
void CountAllocation() {
    // Relaxed order is enough: the totals must be exact, but no other data depends on them.
    allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace MallocCounter {
std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
std::uint64_t Frees() {
    return frees.load(std::memory_order_relaxed);
}
} // namespace MallocCounter

extern "C" {

void* malloc(std::size_t size) {
    CountAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    CountAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    // Counts as one allocation even if the block is resized in place, and never as a free.
    CountAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    CountAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    CountAllocation();
    // Requires a power of two: 24 & 23 is 16, so 24 is rejected, while 16 & 15 is 0. Rejected
    // calls have already been counted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void free(void* pointer) {
    // Freeing null does nothing, so it is not counted.
    if (pointer)
        frees.fetch_add(1, std::memory_order_relaxed);
    __libc_free(pointer);
}

} // extern "C"
