#pragma once
// The baseline of the frame loop's benchmark: an object with one virtual hook, made in another
// file so that the compiler cannot see which class it is and must call through the table, as
// the engine does for components.

#include <cstddef>
#include <memory>

namespace Bench {

class Callee {
public:
    virtual ~Callee();
    virtual void Update() = 0;
};

// A Callee whose Update does nothing, taking `bytes` of memory (at least its own size).
std::unique_ptr<Callee> MakeEmptyCallee(std::size_t bytes = 0);

}  // namespace Bench
