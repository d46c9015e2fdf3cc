#include "bench/Callee.h"

#include <new>

namespace Bench {

namespace {
class EmptyCallee final : public Callee {
public:
    void Update() override {}
    // Its block may be larger than the object (see MakeEmptyCallee): freed without a size.
    static void operator delete(void* block) { ::operator delete(block); }
};
}  // namespace

Callee::~Callee() = default;

std::unique_ptr<Callee> MakeEmptyCallee(std::size_t bytes) {
    if (bytes <= sizeof(EmptyCallee))
        return std::make_unique<EmptyCallee>();
    // The object at the start of a block of the size asked for, as a larger object would be.
    void* block = ::operator new(bytes);
    return std::unique_ptr<Callee>(new (block) EmptyCallee());
}

}  // namespace Bench
