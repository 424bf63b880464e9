// Looking a stored key up by its name, for data that names a key (a switch in the layout).
#include "services/StoredKeys.h"

#include <iterator>
#include <string_view>

const StoredKey* StoredKeys::Find(const std::string& name) {
  for (const StoredKey* key : All)
    if (name == key->name) return key;
  return nullptr;
}

const StoredInt* StoredKeys::FindInt(const std::string& name) {
  const StoredKey* key = Find(name);
  return key && key->type == StoredKey::Type::Int ? static_cast<const StoredInt*>(key) : nullptr;
}

namespace {
constexpr bool NamesDiffer() {
  constexpr std::size_t n = std::size(StoredKeys::All);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (std::string_view(StoredKeys::All[i]->name) == StoredKeys::All[j]->name) return false;
  return true;
}
static_assert(NamesDiffer(), "two stored keys share a name");
}  // namespace
