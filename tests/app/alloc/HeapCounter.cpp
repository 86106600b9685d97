#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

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

// Our definitions take the place of glibc's for the whole program; each counts and
// forwards to glibc's own implementation.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
void Count() {
    if (armed.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void free(void* pointer) {
    __libc_free(pointer);
}
} // extern "C"

#endif

namespace HeapCounter {
void Arm(bool on) {
    armed.store(on, std::memory_order_relaxed);
}
std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
bool Tracing() {
    return TraceWanted();
}
} // namespace HeapCounter
