/*
 * Turns collider components into plain geometry: a world pose, scaled measures, an error text for
 * unusable values, and outward-facing triangles. Place supplies the pose and signed scale, Measure
 * applies that scale to primitives, and ScaledMesh does the same for triangle meshes.
 * AppendTriangles joins these and adds world-space triangles to the caller's arrays. Nothing is
 * kept between calls. Measure checks nothing itself, so values should have passed Validate first.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim::colliders {

namespace {

constexpr int kSlices = 12;
constexpr int kStacks = 8;  // even: the equator splits the two caps of a capsule

bool Finite(float v) { return std::isfinite(v); }

// Maps a point of a y-aligned capsule onto the capsule's axis.
Vec3 OntoAxis(const Vec3& p, int axis) {
  // Both remappings are cyclic shifts of the coordinates, hence rotations and not mirrorings, so
  // the winding chosen for a y-aligned capsule still faces outward.
  if (axis == 0) return {p.y, p.z, p.x};
  if (axis == 2) return {p.z, p.x, p.y};
  return p;
}

// Vertices are laid out as bottom pole, rings from bottom to top, then top pole, and the index
// code relies on that order. Seven latitudes with the equator doubled give 8 rings of 12, so one
// capsule adds 98 vertices and 192 triangles.
void AppendCapsule(float radius, float halfLength, int axis, const Placement& pl, std::vector<Vec3>& v,
                   std::vector<int32_t>& idx) {
  const auto base = static_cast<int32_t>(v.size());
  auto put = [&](const Vec3& local) { v.push_back(pl.position + pl.rotation * OntoAxis(local, axis)); };
  put({0, -radius - halfLength, 0});  // bottom pole
  int rings = 0;
  for (int i = 1; i < kStacks; ++i) {
    const float phi = -math::kPi / 2 + math::kPi * static_cast<float>(i) / kStacks;
    const float r = radius * std::cos(phi), y = radius * std::sin(phi);
    // The equator is written twice, once shifted down and once up by halfLength; the band between
    // the two copies becomes the straight side of the capsule.
    const int copies = (i == kStacks / 2) ? 2 : 1;
    for (int k = 0; k < copies; ++k) {
      const float off = (i < kStacks / 2 || (i == kStacks / 2 && k == 0)) ? -halfLength : halfLength;
      for (int j = 0; j < kSlices; ++j) {
        const float th = 2 * math::kPi * static_cast<float>(j) / kSlices;
        put({r * std::cos(th), y + off, r * std::sin(th)});
      }
      ++rings;
    }
  }
  put({0, radius + halfLength, 0});  // top pole
  const int32_t top = static_cast<int32_t>(v.size()) - 1;
  // The 1 skips the bottom pole, and the modulo joins the last column to the first: ring(0, 12) is
  // the same vertex as ring(0, 0).
  auto ring = [&](int k, int j) { return base + 1 + k * kSlices + (j % kSlices); };
  for (int j = 0; j < kSlices; ++j) idx.insert(idx.end(), {base, ring(0, j), ring(0, j + 1)});
  for (int k = 0; k + 1 < rings; ++k)
    for (int j = 0; j < kSlices; ++j) {
      const int32_t a = ring(k, j), b = ring(k, j + 1), c = ring(k + 1, j + 1), d = ring(k + 1, j);
      idx.insert(idx.end(), {a, c, b, a, d, c});
    }
  for (int j = 0; j < kSlices; ++j) idx.insert(idx.end(), {top, ring(rings - 1, j + 1), ring(rings - 1, j)});
}

void AppendBox(const Vec3& h, const Placement& pl, std::vector<Vec3>& v, std::vector<int32_t>& idx) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      // u x v = n, so the quad winds counter-clockwise seen from outside.
      Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
      // The opposite face needs the other winding. For -x, u and w start as y and z; swapped, z
      // cross y gives -x, which is the outward normal again.
      if (sign < 0) std::swap(u, w);
      n *= h;
      u *= h;
      w *= h;
      // Each face gets its own four vertices, so a box adds 24 vertices and 12 triangles, and the
      // base index must be taken anew for each face.
      const auto base = static_cast<int32_t>(v.size());
      for (const Vec3& p : {n - u - w, n + u - w, n + u + w, n - u + w}) v.push_back(pl.position + pl.rotation * p);
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace

// "Cube" appends to the arrays while "Plane" and "Quad" replace their contents, so callers should
// pass empty arrays. An unknown name leaves them untouched.
bool PrimitiveMesh(const std::string& name, std::vector<Vec3>& v, std::vector<int32_t>& idx) {
  if (name == "Cube") {
    Placement unit;
    AppendBox(Vec3(0.5f), unit, v, idx);
  } else if (name == "Plane") {
    v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    idx = {0, 2, 1, 0, 3, 2};  // normal +y
  } else if (name == "Quad") {
    v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    idx = {0, 2, 1, 0, 3, 2};  // normal -z
  } else {
    return false;
  }
  return true;
}

// The output is filled in even when the result is false, so the return value must be tested before
// the pose is used.
bool Place(const Collider& c, Placement& out) {
  const Transform& t = c.gameObject().transform();
  out.rotation = t.rotation();
  out.scale = t.lossyScale();
  // A mesh's centre is left out here because ScaledMesh already adds it to each vertex; using it
  // in both places would shift the mesh twice.
  out.position = c.kind() == ColliderKind::Mesh ? t.position() : t.TransformPoint(c.center());
  if (c.kind() == ColliderKind::Controller) out.rotation = math::kIdentity;  // always upright
  return math::IsFinite(out.position) && math::IsFinite(out.scale) && Finite(out.rotation.x) && Finite(out.rotation.y) &&
         Finite(out.rotation.z) && Finite(out.rotation.w);
}

std::string Validate(const Collider& c) {
  if (!math::IsFinite(c.center())) return "center is not finite";
  switch (c.kind()) {
    case ColliderKind::Box: {
      const Vec3 s = static_cast<const BoxCollider&>(c).size();
      if (!math::IsFinite(s) || s.x < 0 || s.y < 0 || s.z < 0) return "box size " + ToString(s) + " is negative or not finite";
      return {};
    }
    case ColliderKind::Sphere: {
      const float r = static_cast<const SphereCollider&>(c).radius();
      // Written as !(r > 0) so that NaN is refused too; r <= 0 would be false for NaN and let it
      // through. The other checks of this form work the same way.
      if (!(r > 0) || !Finite(r)) return "sphere radius " + std::to_string(r) + " must be above 0";
      return {};
    }
    case ColliderKind::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      if (!(k.radius() > 0) || !Finite(k.radius())) return "capsule radius " + std::to_string(k.radius()) + " must be above 0";
      if (!(k.height() >= 0) || !Finite(k.height())) return "capsule height " + std::to_string(k.height()) + " is negative";
      if (k.direction() < 0 || k.direction() > 2)
        return "capsule direction " + std::to_string(k.direction()) + " is not 0, 1 or 2";
      return {};
    }
    case ColliderKind::Controller: {
      const auto& k = static_cast<const CharacterController&>(c);
      if (!(k.radius > 0) || !Finite(k.radius)) return "controller radius " + std::to_string(k.radius) + " must be above 0";
      if (!(k.height >= 0) || !Finite(k.height)) return "controller height " + std::to_string(k.height) + " is negative";
      return {};
    }
    case ColliderKind::Wheel: {
      const auto& w = static_cast<const WheelCollider&>(c);
      if (!(w.radius > 0) || !Finite(w.radius)) return "wheel radius " + std::to_string(w.radius) + " must be above 0";
      if (!(w.suspensionDistance >= 0)) return "wheel suspension distance is negative";
      return {};
    }
    case ColliderKind::Mesh: {
      std::vector<Vec3> v;
      std::vector<int32_t> i;
      std::string error;
      // Run only for its checks, so the triangles are thrown away and a scale of one is enough.
      if (!ScaledMesh(c, Vec3(1.0f), v, i, &error)) return error;
      return {};
    }
  }
  return {};
}

Measures Measure(const Collider& c, const Vec3& scale) {
  // Mirroring does not change a primitive's size, so the sign of the scale is dropped.
  const Vec3 s = glm::abs(scale);
  Measures m;
  switch (c.kind()) {
    case ColliderKind::Box: m.halfExtents = static_cast<const BoxCollider&>(c).size() * s * 0.5f; break;
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1, 2, 3) becomes 1.5.
    case ColliderKind::Sphere: m.radius = static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z}); break;
    case ColliderKind::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      m.axis = k.direction();
      // These are the two axes across the capsule. The direction is used as an index, so it must
      // be 0, 1 or 2, as Validate demands.
      const int a1 = (k.direction() + 1) % 3, a2 = (k.direction() + 2) % 3;
      m.radius = k.radius() * std::max(s[a1], s[a2]);
      // The height includes both caps. At unit scale, height 2 and radius 0.5 give 2 * 0.5 - 0.5 =
      // 0.5; height 0.5 would give -0.25, which is clamped to 0 and leaves a sphere.
      m.halfLength = std::max(0.0f, k.height() * s[k.direction()] * 0.5f - m.radius);
      break;
    }
    case ColliderKind::Controller: {
      const auto& k = static_cast<const CharacterController&>(c);
      m.radius = k.radius * std::max(s.x, s.z);
      m.halfLength = std::max(0.0f, k.height * s.y * 0.5f - m.radius);
      break;
    }
    case ColliderKind::Wheel: m.radius = static_cast<const WheelCollider&>(c).radius * s.y; break;
    case ColliderKind::Mesh: break;
  }
  return m;
}

// Old contents of both arrays are dropped first. On failure they may hold unscaled data, so they
// are usable only when the result is true; `error` may be null.
bool ScaledMesh(const Collider& c, const Vec3& scale, std::vector<Vec3>& v, std::vector<int32_t>& idx, std::string* error) {
  const auto& m = static_cast<const MeshCollider&>(c);
  v.clear();
  idx.clear();
  m.GetTriangles(v, idx);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (m.vertices().empty() && v.empty())
    return fail(m.mesh().empty() ? "mesh collider has no triangles" : "unknown mesh \"" + m.mesh() + "\"");
  if (idx.empty() || idx.size() % 3 != 0) return fail("mesh indices must come in threes, got " + std::to_string(idx.size()));
  // Range checking comes before any use of the triangles, since callers index the vertex array
  // with these values unchecked.
  for (int32_t i : idx)
    if (i < 0 || static_cast<size_t>(i) >= v.size()) return fail("mesh index " + std::to_string(i) + " is out of range");
  for (const Vec3& p : v)
    if (!math::IsFinite(p)) return fail("mesh vertex is not finite");
  // The centre is added before scaling, so the offset grows with the object.
  for (Vec3& p : v) p = (p + c.center()) * scale;
  // A negative product means that one or three axes are mirrored, which turns triangles inside
  // out. Scale (-1, 1, 1) swaps the winding; (-1, -1, 1) is only a half turn and keeps it.
  if (scale.x * scale.y * scale.z < 0)
    for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
  return true;
}

void AppendTriangles(const Collider& c, const Placement& p, std::vector<Vec3>& vertices, std::vector<int32_t>& indices) {
  const Measures m = Measure(c, p.scale);
  switch (c.kind()) {
    case ColliderKind::Box: AppendBox(m.halfExtents, p, vertices, indices); break;
    // A sphere is a capsule without a straight part. Its two equator rings coincide, so 24 of the
    // 192 triangles have no area.
    case ColliderKind::Sphere: AppendCapsule(m.radius, 0, 1, p, vertices, indices); break;
    case ColliderKind::Capsule:
    case ColliderKind::Controller: AppendCapsule(m.radius, m.halfLength, m.axis, p, vertices, indices); break;
    case ColliderKind::Mesh: {
      std::vector<Vec3> v;
      std::vector<int32_t> idx;
      // A malformed mesh adds nothing, and the arrays keep what earlier colliders put there.
      if (!ScaledMesh(c, p.scale, v, idx, nullptr)) return;
      // Mesh indices count from 0, so they are shifted past the vertices already present: with 24
      // there, index 0 becomes 24.
      const auto base = static_cast<int32_t>(vertices.size());
      for (const Vec3& q : v) vertices.push_back(p.position + p.rotation * q);
      for (int32_t i : idx) indices.push_back(base + i);
      break;
    }
    case ColliderKind::Wheel: break;
  }
}

}  // namespace gorrim::colliders
