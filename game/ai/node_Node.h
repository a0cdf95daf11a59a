#pragma once
// A navigation node that agents in node-wander mode walk between. No behaviour in play;
// a scene editor draws it as a solid sphere of myRadius in myColor.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

class node_Node : public Component {
 public:
  Color myColor{1, 0, 0, 1};
  float myRadius = 0.5f;
  std::string nodeGroup;  // matched exactly by agents with useNodeGroup
};

}  // namespace gorrim
