#pragma once

#include <cstdint>

// Counts calls into the C allocator of this process (malloc, calloc, realloc, the aligned
// variants and free), whoever makes them: operator new and libraries that call malloc directly.
namespace MallocCounter {

std::uint64_t Allocations();
std::uint64_t Frees();

} // namespace MallocCounter
