/*
 * Finds a skeleton's bones by name, trying the listed bones before the object tree.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace gorrim {

namespace {
// Depth first, testing `t` itself before its children, so with duplicate names the first in that
// order wins.
GameObject* FindBelow(Transform& t, std::string_view name) {
  if (t.gameObject().name == name) return &t.gameObject();
  for (Transform* c : t.children())
    if (GameObject* g = FindBelow(*c, name)) return g;
  return nullptr;
}
}  // namespace

GameObject* SkinnedMeshRenderer::FindBone(std::string_view name) const {
  for (const auto& b : bones)
    if (b && b->name == name) return b.get();
  GameObject* root = rootBone ? rootBone.get() : &gameObject();
  return FindBelow(root->transform(), name);
}

}  // namespace gorrim
