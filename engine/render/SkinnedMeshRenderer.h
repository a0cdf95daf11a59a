#pragma once
// Draws a mesh deformed by a skeleton: the bones are scene objects under the character.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace gorrim {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::string mesh = "capsule";
  std::vector<Ref<GameObject>> bones;
  Ref<GameObject> rootBone;

  // The bone of that name: first among `bones`, else anywhere under `rootBone` (or under
  // this object when no root bone is set). Null when absent.
  GameObject* FindBone(std::string_view name) const;
};

}  // namespace gorrim
