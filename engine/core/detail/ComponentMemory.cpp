/*
 * Serves component memory from pools sorted by slot size, with larger requests going to the
 * ordinary heap. A size is rounded up to the alignment grain, which selects a size class; that
 * class gives out a freed slot first, then the next unused slot of its block, then a new block.
 * One mutex guards all the classes. The size given when freeing must round to the same value as at
 * allocation, because it alone decides where the memory returns.
 */
#include "engine/core/detail/ComponentMemory.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace Engine::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargest = 512;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

// The link lives inside the freed slot itself, so the free list needs no memory of its own.
struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* freed = nullptr;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
};

class Pool {
public:
    void* Allocate(std::size_t size) {
        const std::lock_guard<std::mutex> lock(_mutex);
        // With a grain of 16, a 40-byte request arrives as 48 and uses class 3.
        SizeClass& sizeClass = _classes[size / kGrain];
        if (FreeSlot* slot = sizeClass.freed) {
            sizeClass.freed = slot->next;
            return slot;
        }
        if (sizeClass.next == sizeClass.end) {
            // Blocks are kept for the life of the process: components come and go by the
            // thousand with every level, and the slots are reused.
            _blocks.push_back(std::make_unique<std::byte[]>(kBlockBytes));
            sizeClass.next = _blocks.back().get();
            // The end is cut to whole slots, so next meets it exactly, as the equality test above
            // needs: 48-byte slots fill 65520 of 65536 bytes.
            sizeClass.end = sizeClass.next + (kBlockBytes / size) * size;
        }
        void* memory = sizeClass.next;
        sizeClass.next += size;
        return memory;
    }

    void Free(void* memory, std::size_t size) {
        const std::lock_guard<std::mutex> lock(_mutex);
        SizeClass& sizeClass = _classes[size / kGrain];
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = sizeClass.freed;
        sizeClass.freed = slot;
    }

private:
    std::mutex _mutex;
    std::array<SizeClass, kLargest / kGrain + 1> _classes{};
    std::vector<std::unique_ptr<std::byte[]>> _blocks;
};

// Never destroyed: components of engines that outlive static destruction still give back
// their slots.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t Rounded(std::size_t size) {
    return (size + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

void* AllocateComponent(std::size_t size) {
    const std::size_t rounded = Rounded(size);
    if (!kPooled || rounded > kLargest)
        return ::operator new(size);
    return ThePool().Allocate(rounded);
}

void FreeComponent(void* memory, std::size_t size) {
    if (memory == nullptr)
        return;
    const std::size_t rounded = Rounded(size);
    // Must stay the same test as in AllocateComponent, or memory would go back to the wrong
    // allocator.
    if (!kPooled || rounded > kLargest) {
        ::operator delete(memory);
        return;
    }
    ThePool().Free(memory, rounded);
}

}  // namespace Engine::detail
