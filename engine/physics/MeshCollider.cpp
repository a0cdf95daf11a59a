/*
 * Stores inline triangles and a primitive's name side by side and hands out the inline ones
 * whenever there are vertices, so a name set meanwhile takes effect only once they are gone.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/ColliderGeometry.h"

namespace gorrim {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newIndices) {
  vertices_ = std::move(newVertices);
  indices_ = std::move(newIndices);
  // Lets a replacement be noticed without comparing the arrays.
  ++version_;
  Changed();
}

void MeshCollider::SetMeshName(std::string name) {
  mesh_ = std::move(name);
  Changed();
}

void MeshCollider::GetTriangles(std::vector<Vec3>& outVertices, std::vector<int32_t>& outIndices) const {
  if (!vertices_.empty()) {
    outVertices = vertices_;
    outIndices = indices_;
    return;
  }
  outVertices.clear();
  outIndices.clear();
  colliders::PrimitiveMesh(mesh_, outVertices, outIndices);
}

}  // namespace gorrim
