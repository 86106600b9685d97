#pragma once

#include <cstdint>

// Counts the heap allocations of this process while armed, whoever makes them (operator
// new, SDL, Box2D, the C library). Under AddressSanitizer it listens to the sanitizer's
// allocator; otherwise it takes the place of glibc's malloc family.
namespace HeapCounter {

void Arm(bool armed);
std::uint64_t Allocations();
/// With ROACH_ALLOC_TRACE set (sanitizer builds), prints where the first few hundred counted calls came from.
bool Tracing();

} // namespace HeapCounter
