#pragma once
// A heap sort: n log n however the input is ordered, and in the web build a tenth of the code
// of the library's introsort (its helpers come once per element type and order).

#include <cstddef>
#include <utility>

namespace engine {

template <class T, class Before>
void HeapSort(T* v, std::size_t n, Before before) {
  auto sink = [&](std::size_t at, std::size_t size) {
    for (std::size_t child; (child = 2 * at + 1) < size; at = child) {
      if (child + 1 < size && before(v[child], v[child + 1])) ++child;
      if (!before(v[at], v[child])) return;
      std::swap(v[at], v[child]);
    }
  };
  for (std::size_t i = n / 2; i-- > 0;) sink(i, n);
  for (std::size_t end = n; end-- > 1;) {
    std::swap(v[0], v[end]);
    sink(0, end);
  }
}

}  // namespace engine
