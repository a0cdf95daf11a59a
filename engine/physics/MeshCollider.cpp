#include "engine/physics/MeshCollider.h"

#include "engine/physics/ColliderGeometry.h"

namespace gorrim {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  ++version_;
}

void MeshCollider::GetTriangles(std::vector<Vec3>& outVertices, std::vector<int32_t>& outIndices) const {
  if (!vertices.empty()) {
    outVertices = vertices;
    outIndices = indices;
    return;
  }
  outVertices.clear();
  outIndices.clear();
  colliders::PrimitiveMesh(mesh, outVertices, outIndices);
}

}  // namespace gorrim
