#pragma once
// Static triangle-mesh collider: level geometry, house walls, terrain.
//
// The triangles come from the inline `vertices` / `indices` fields (object-local, three
// indices per triangle) or, when `vertices` is empty, from the built-in primitive named by
// `mesh`: "Cube" (1 x 1 x 1), "Plane" (10 x 10 in x/z, facing up), "Quad" (1 x 1 in x/y,
// facing -z). Content files set the fields; code calls SetMesh or SetMeshName. On a non-kinematic rigid body a mesh cannot move
// and is refused with a log line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace gorrim {

class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int32_t>& indices() const { return indices_; }
  const std::string& mesh() const { return mesh_; }

  ColliderKind kind() const override { return ColliderKind::Mesh; }

  // Replaces the triangles; the collider is rebuilt before the next step or query.
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newIndices);
  // Names the built-in primitive used while there are no inline vertices.
  void SetMeshName(std::string name);
  // The triangles in use: the inline data, else the primitive's (empty for an unknown name).
  void GetTriangles(std::vector<Vec3>& outVertices, std::vector<int32_t>& outIndices) const;
  uint32_t meshVersion() const { return version_; }

 private:
  friend void RegisterPhysicsTypes();
  std::vector<Vec3> vertices_;
  std::vector<int32_t> indices_;
  std::string mesh_;
  uint32_t version_ = 0;
};

}  // namespace gorrim
