// Where a JsonValue keeps its text and its lists: one small block each, taken from a free list
// of the thread rather than the general heap, since content files make and drop them by the
// thousand. Blocks given back wait for the next value; they never return to the heap.
#pragma once
#include <cstddef>
#include <new>
#include <utility>

namespace engine::json_holder {

constexpr std::size_t kBlock = 32;

void* Take();
void Give(void* block) noexcept;

template <class T, class... A>
T* Make(A&&... args) {
  static_assert(sizeof(T) <= kBlock && alignof(T) <= alignof(std::max_align_t));
  void* block = Take();
#if __cpp_exceptions
  try {
    return new (block) T(std::forward<A>(args)...);
  } catch (...) {
    Give(block);
    throw;
  }
#else
  return new (block) T(std::forward<A>(args)...);
#endif
}

template <class T>
void Drop(T* p) noexcept {
  p->~T();
  Give(p);
}

}  // namespace engine::json_holder
