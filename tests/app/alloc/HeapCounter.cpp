#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if !defined(__SANITIZE_ADDRESS__)
#include "MallocCounter.h"
#endif

namespace {
std::atomic<bool> armed{false};
std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> inTrace{false};

bool TraceWanted() {
    static const bool wanted = std::getenv("ROACH_ALLOC_TRACE") != nullptr;
    return wanted;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own interface (its headers are not always installed).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                              void (*onFree)(const volatile void*));
void __sanitizer_print_stack_trace();
}

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    if (!armed.load(std::memory_order_relaxed))
        return;
    // The first few hundred show the culprits; tracing a million would take minutes.
    if (allocations.fetch_add(1, std::memory_order_relaxed) < 400 && TraceWanted() &&
        !inTrace.exchange(true)) {
        __sanitizer_print_stack_trace();
        inTrace.store(false);
    }
}
void OnFree(const volatile void*) {}
const int installed = (TraceWanted(), __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree));
} // namespace

#else

// Without the sanitizer, glibc's allocator is replaced by the world tests' interposer, which
// counts every call; armed spans are the differences of its count.
namespace {
std::uint64_t armedAt = 0;
} // namespace

#endif

namespace HeapCounter {
void Arm(bool on) {
#if !defined(__SANITIZE_ADDRESS__)
    if (on && !armed.load(std::memory_order_relaxed))
        armedAt = MallocCounter::Allocations();
    else if (!on && armed.load(std::memory_order_relaxed))
        allocations.fetch_add(MallocCounter::Allocations() - armedAt, std::memory_order_relaxed);
#endif
    armed.store(on, std::memory_order_relaxed);
}
std::uint64_t Allocations() {
#if !defined(__SANITIZE_ADDRESS__)
    if (armed.load(std::memory_order_relaxed))
        return allocations.load(std::memory_order_relaxed) + MallocCounter::Allocations() - armedAt;
#endif
    return allocations.load(std::memory_order_relaxed);
}
bool Tracing() {
    return TraceWanted();
}
} // namespace HeapCounter
