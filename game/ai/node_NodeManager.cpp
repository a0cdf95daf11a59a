/*
 * Fills the registry at creation; entries already listed keep their places ahead of the children.
 */
#include "game/ai/node_NodeManager.h"

#include "engine/core/Transform.h"

namespace gorrim {

void node_NodeManager::OnCreate() {
  if (!nodesAreChildren) return;
  for (Transform* child : transform().children()) nodes.emplace_back(&child->gameObject());
}

}  // namespace gorrim
