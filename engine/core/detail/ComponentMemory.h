#pragma once
// Where components live: blocks of slots of one size, filled in order of creation, so that the
// frame passes, which walk components in that order, read memory in order. Freed slots are
// reused, newest first. Sizes over a few hundred bytes and builds with the address sanitizer
// (which must see every component's memory on its own) take the ordinary heap.

#include <cstddef>

namespace Engine::detail {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* memory, std::size_t size);

}  // namespace Engine::detail
