// Replaces glibc's malloc family with counting wrappers around glibc's own allocator (the
// replacement glibc documents: malloc, free, calloc and realloc, with the aligned forms).

#include "bench/CountingAllocator.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
// Plain, not atomic: the benchmarks that count run the game on one thread.
std::uint64_t gAllocations = 0;
}  // namespace

std::uint64_t Bench::Allocations() {
    return gAllocations;
}

extern "C" {

void* malloc(std::size_t size) {
    ++gAllocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    ++gAllocations;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    ++gAllocations;
    return __libc_realloc(pointer, size);
}

void free(void* pointer) {
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) {
    ++gAllocations;
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++gAllocations;
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    ++gAllocations;
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return 12;  // ENOMEM
    *out = pointer;
    return 0;
}

}  // extern "C"
