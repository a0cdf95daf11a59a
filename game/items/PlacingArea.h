#pragma once
// A surface that accepts placed objects. A placeable item asks KeyPairChecker with its own
// key list; an accepted area with `Snap` set makes the placed object take the area's
// position and rotation.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace gorrim {

class PlacingArea : public Component {
 public:
  bool Snap = false;
  std::vector<std::string> KeyPair{std::string()};  // an empty list becomes {""} when the area starts

  // True when both lists are empty, or when any entry of `keys` equals any entry of
  // KeyPair (so the default {""} accepts a key list that holds an empty string).
  bool KeyPairChecker(const std::vector<std::string>& keys) const;

  void OnStart() override;
};

}  // namespace gorrim
