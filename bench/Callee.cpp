#include "bench/Callee.h"

namespace Bench {

namespace {
class EmptyCallee final : public Callee {
public:
    void Update() override {}
};
}  // namespace

Callee::~Callee() = default;

std::unique_ptr<Callee> MakeEmptyCallee() {
    return std::make_unique<EmptyCallee>();
}

}  // namespace Bench
