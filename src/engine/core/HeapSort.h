// A heap sort over a vector: n log n whatever the input, and a fraction of the code the
// library's introsort brings into the web build. Not stable.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Less>
void HeapSort(std::vector<T>& v, Less less) {
  auto sink = [&](std::size_t at, std::size_t size) {
    for (std::size_t child; (child = 2 * at + 1) < size; at = child) {
      if (child + 1 < size && less(v[child], v[child + 1])) ++child;
      if (!less(v[at], v[child])) return;
      std::swap(v[at], v[child]);
    }
  };
  for (std::size_t i = v.size() / 2; i-- > 0;) sink(i, v.size());
  for (std::size_t end = v.size(); end-- > 1;) {
    std::swap(v[0], v[end]);
    sink(0, end);
  }
}

}  // namespace engine
