#pragma once
// Heap allocations counted: a program linked with CountingAllocator.cpp replaces malloc and its
// family (operator new allocates through malloc, and so does Bullet), so every allocation of the
// process, ours or a library's, adds one to the count.

#include <cstdint>

namespace Bench {

// Allocations (malloc, calloc, realloc, aligned forms) made since the program started.
std::uint64_t Allocations();

}  // namespace Bench
