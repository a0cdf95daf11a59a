#pragma once
// The node registry of a scene, on the object tagged "GameController". Agents read `nodes`
// once, at their set-up; nodes added later are not seen by agents already set up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class node_NodeManager : public Component {
 public:
  bool nodesAreChildren = false;  // when created, append every direct child, in order
  std::vector<Ref<GameObject>> nodes;

  void OnCreate() override;
};

}  // namespace gorrim
