/*
 * Accepts an item when one of its keys exactly equals one of the area's.
 */
#include "game/items/PlacingArea.h"

#include <algorithm>

namespace gorrim {

void PlacingArea::OnStart() {
  if (KeyPair.empty()) KeyPair.emplace_back();
}

bool PlacingArea::KeyPairChecker(const std::vector<std::string>& keys) const {
  // any_of is false on an empty range, so two empty lists need this case.
  if (keys.empty() && KeyPair.empty()) return true;
  return std::any_of(keys.begin(), keys.end(),
                     [&](const std::string& key) { return std::find(KeyPair.begin(), KeyPair.end(), key) != KeyPair.end(); });
}

}  // namespace gorrim
