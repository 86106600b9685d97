#pragma once

// Counts every heap allocation made while `counting` is set: through the address
// sanitizer's hooks when it is on, else through a replaced operator new. Defines the
// replacement operators: include it from exactly one file of a test program, and from
// any other file of that program with ROACH_ALLOCATION_COUNTER_SHARED defined first.

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationCounter {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
} // namespace AllocationCounter

#if defined(__SANITIZE_ADDRESS__)
// The runtime's own hook interface (its header is not installed with the compiler here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace AllocationCounter {
inline void OnMalloc(const volatile void*, std::size_t) {
    if (counting)
        ++allocations;
}
inline void OnFree(const volatile void*) {}
/// Call before counting; false when the hooks could not be installed.
inline bool InstallHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}
} // namespace AllocationCounter
#else
#if !defined(ROACH_ALLOCATION_COUNTER_SHARED)
void* operator new(std::size_t size) {
    if (AllocationCounter::counting)
        ++AllocationCounter::allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
namespace AllocationCounter {
inline bool InstallHooks() {
    return true;
}
} // namespace AllocationCounter
#endif
