#pragma once
// One record of the target registry (AIManager): a tag and the objects that carried it at
// the last refresh.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

struct AITarget {
  std::string Tag;
  std::vector<Ref<GameObject>> Targets;  // empty until a refresh finds objects with the tag
};

}  // namespace gorrim
