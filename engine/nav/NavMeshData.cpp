/*
 * Answers nearest-point and path queries on a finished mesh. Both queries reject non-finite input,
 * build a filter from the area mask and search through the Detour query held in DetourMesh.
 * SamplePosition measures the candidates itself, while CalculatePath snaps both ends to polygons,
 * finds the chain of polygons between them and straightens it into corners.
 */
#include "engine/nav/NavMeshData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/detail/DetourMesh.h"

#include <DetourCommon.h>
#include <DetourNode.h>

namespace gorrim {

namespace detail {

// The query refers to the mesh, so it goes first. Both calls accept null, which covers a build
// that stopped halfway.
DetourMesh::~DetourMesh() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

dtPolyRef NearestPoly(const DetourMesh& m, const Vec3& p, const Vec3& halfExtents, const dtQueryFilter& filter, Vec3& onMesh) {
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with reference 0 when the box holds no polygon, so both cases are
  // tested. `onMesh` is then left unchanged.
  if (dtStatusFailed(m.query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest)) || ref == 0) return 0;
  onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
  return ref;
}

}  // namespace detail

namespace {

// Detour's own nearest-polygon search prefers a polygon straight below the point over one
// that is closer sideways; sampling wants the true nearest point, so measure each candidate.
class NearestPointQuery final : public dtPolyQuery {
 public:
  // Keeps the reference and pointer without copying, so both must outlive the query.
  NearestPointQuery(const dtNavMeshQuery& q, const float* center) : query_(q), center_(center) {}
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      float d = dtVdistSqr(center_, closest);
      if (d < bestDistSq) {
        bestDistSq = d;
        dtVcopy(best, closest);
      }
    }
  }
  float bestDistSq = std::numeric_limits<float>::max();
  float best[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
};

}  // namespace

NavMeshData::NavMeshData(std::unique_ptr<detail::DetourMesh> mesh) : mesh_(std::move(mesh)) {}
NavMeshData::~NavMeshData() = default;

std::optional<NavMeshHit> NavMeshData::SamplePosition(const Vec3& point, float maxDistance, int areaMask) const {
  if (!math::IsFinite(point) || !std::isfinite(maxDistance) || maxDistance < 0) return std::nullopt;
  dtQueryFilter filter = detail::FilterFor(areaMask);
  NearestPointQuery q(*mesh_->query, &point.x);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  mesh_->query->queryPolygons(&point.x, ext, &filter, &q);
  // The search box reaches past `maxDistance` at its corners. With a limit of 1, a point 0.9 away
  // in both x and z has squared distance 1.62 and is refused.
  if (q.bestDistSq > maxDistance * maxDistance) return std::nullopt;
  return NavMeshHit{Vec3(q.best[0], q.best[1], q.best[2]), std::sqrt(q.bestDistSq)};
}

bool NavMeshData::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const {
  path.Clear();
  if (!math::IsFinite(from) || !math::IsFinite(to)) return false;
  // Though the method is const, it writes to the buffers, node pool and counter in `mesh_`, so
  // calls on one mesh must not overlap.
  detail::DetourMesh& m = *mesh_;
  dtQueryFilter filter = detail::FilterFor(areaMask);
  // Each end may lie up to 1 m sideways and one agent height above or below its polygon.
  const Vec3 ext(1.0f, m.settings.agentHeight, 1.0f);
  Vec3 start, end;
  dtPolyRef startRef = detail::NearestPoly(m, from, ext, filter, start);
  dtPolyRef endRef = startRef ? detail::NearestPoly(m, to, ext, filter, end) : 0;
  if (!startRef || !endRef) return false;

  int npolys = 0;
  dtStatus st = m.query->findPath(startRef, endRef, &start.x, &end.x, &filter, m.polys.data(), &npolys, detail::kMaxPathPolys);
  m.lastNodes = m.query->getNodePool()->getNodeCount();
  if (dtStatusFailed(st) || npolys == 0) return false;
  // When the goal cannot be reached, the chain ends at the polygon the search got closest with, so
  // a different last polygon means a partial path.
  bool partial = m.polys[static_cast<size_t>(npolys - 1)] != endRef;

  int ncorners = 0;
  // For a partial path Detour moves the end point onto the last polygon, so the final corner is
  // reachable.
  st = m.query->findStraightPath(&start.x, &end.x, m.polys.data(), npolys, m.straight.data(), nullptr, nullptr, &ncorners,
                                 detail::kMaxPathPolys);
  if (dtStatusFailed(st) || ncorners == 0) return false;
  path.corners.resize(static_cast<size_t>(ncorners));
  // Copies x, y, z triples straight into the corners, which relies on Vec3 being three packed
  // floats.
  std::copy_n(m.straight.data(), ncorners * 3, &path.corners[0].x);
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

const NavMeshBuildSettings& NavMeshData::settings() const { return mesh_->settings; }
int NavMeshData::tileCount() const { return mesh_->tiles; }
int NavMeshData::polygonCount() const { return mesh_->polygons; }
Vec3 NavMeshData::boundsMin() const { return mesh_->boundsMin; }
Vec3 NavMeshData::boundsMax() const { return mesh_->boundsMax; }
// Changes only when a search runs; a CalculatePath that fails earlier leaves the previous count.
int NavMeshData::lastSearchNodeCount() const { return mesh_->lastNodes; }

}  // namespace gorrim
