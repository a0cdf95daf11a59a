/*
 * Turns triangles into a Detour navigation mesh with a query object ready for path searches. Build
 * checks the input, records the horizontal extent of each triangle, chooses one tile or a grid,
 * and sends each tile through BuildTile, which runs Recast from voxels to polygons and packs the
 * result. Tiles with data are handed to the mesh, which then owns their memory, and have their
 * bounds tree sealed; empty ones are skipped. The first failure puts its message in `error` and
 * ends the build with null.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/nav/detail/DetourMesh.h"

namespace gorrim {

namespace {

// Voxel grids larger than this (per tile) cost minutes and gigabytes; refuse them up front.
constexpr int64_t kMaxCellsPerTile = 4096LL * 4096LL;
// 16,384 tiles need 14 bits, the same cap Build puts on `tileBits`, so at least 8 bits remain for
// polygons.
constexpr int kMaxTiles = 1 << 14;
constexpr int kVertsPerPoly = 6;

// Frees a Recast object on each way out of BuildTile, early returns included. Never copy one: both
// copies would free the same object.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p = nullptr;
  ~Owned() { Free(p); }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};

// The spans only view the caller's arrays, so they must outlive the build. The four vectors hold
// one entry per triangle, letting a tile reject it without reading its vertices.
struct Input {
  std::span<const Vec3> verts;
  std::span<const int32_t> tris;
  std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
};

// Null `data` means an empty tile. Otherwise the receiver owns the block and must either give it
// to the mesh or release it with dtFree.
struct TileResult {
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
};

// One tile through the whole Recast pipeline. Returns false with `error` on failure; an
// empty tile (nothing walkable) succeeds with no data.
bool BuildTile(const Input& in, const rcConfig& base, int tx, int ty, const float* tileMin, const float* tileMax,
               const NavMeshBuildSettings& s, TileResult& out, std::string& error) {
  rcContext ctx(false);
  rcConfig cfg = base;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  // The tile grows by the border on its four sides so that erosion and regions near the edge see
  // the neighbouring geometry, and adjacent tiles meet. With a 0.4 m radius and 0.2 m cells the
  // border is 2 + 3 = 5 cells, and a 64-cell tile is voxelised as 74 x 74. A single tile has
  // border 0 and keeps its box.
  cfg.bmin[0] -= cfg.borderSize * cfg.cs;
  cfg.bmin[2] -= cfg.borderSize * cfg.cs;
  cfg.bmax[0] += cfg.borderSize * cfg.cs;
  cfg.bmax[2] += cfg.borderSize * cfg.cs;
  if (cfg.tileSize > 0) {
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
  } else {
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  }

  // Only the triangles that touch this tile (with its border) are rasterised.
  std::vector<int> tris;
  const size_t triCount = in.tris.size() / 3;
  for (size_t t = 0; t < triCount; ++t)
    if (in.triMaxX[t] >= cfg.bmin[0] && in.triMinX[t] <= cfg.bmax[0] && in.triMaxZ[t] >= cfg.bmin[2] &&
        in.triMinZ[t] <= cfg.bmax[2])
      for (int k = 0; k < 3; ++k) tris.push_back(in.tris[t * 3 + static_cast<size_t>(k)]);
  // `out.data` is still null here, which Build takes as an empty tile rather than an error.
  if (tris.empty()) return true;
  const int nt = static_cast<int>(tris.size() / 3);
  // Recast reads the vertices as a flat float array, so Vec3 must stay three packed floats. A
  // triangle was kept, so the span is not empty.
  const float* verts = &in.verts[0].x;
  const int nv = static_cast<int>(in.verts.size());

  Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
  if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return error = "out of memory for the voxel grid", false;
  // Area 0 is Recast's unwalkable mark. The next call raises it only for triangles whose upward
  // slope is within the limit; the rest are still rasterised and act as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return error = "rasterising the triangles failed", false;
  // This filter can make spans walkable again, while the next two only take walkability away. Run
  // after them, it could restore spans they had just rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return error = "building the compact height field failed", false;
  // Shrinking the area by the agent radius lets later searches treat the agent as a point. It has
  // to come before the distance field and regions, which are built from what remains walkable.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return error = "eroding the walkable area failed", false;
  // Watershed regions give the best polygons; monotone partitioning is faster but makes long
  // thin polygons that bend paths, which matters more here than build time.
  if (!rcBuildDistanceField(&ctx, *chf)) return error = "building the distance field failed", false;
  // Passing the border size keeps the extra ring out of the regions, so it yields no polygons of
  // its own.
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return error = "building regions failed", false;

  Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
  if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return error = "building contours failed", false;
  if (cset->nconts == 0) return true;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
  if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return error = "building polygons failed", false;
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
  if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return error = "building the detail mesh failed", false;
  if (pmesh->npolys == 0) return true;
  // Vertex indices are 16 bits wide and 0xffff is the "no vertex" mark, so it cannot be used as an
  // index.
  if (pmesh->nverts >= 0xffff)
    return error = fmt::format("tile {},{} has {} vertices (at most 65,534): use a smaller tileSize", tx, ty, pmesh->nverts),
           false;

  for (int i = 0; i < pmesh->npolys; ++i) {
    // Every polygon Recast keeps is walkable ground: area 0, which area masks call bit 0.
    pmesh->areas[i] = 0;
    // Detour's standard filter passes over a polygon with no flag bits set, so each one needs a
    // flag to be found.
    pmesh->flags[i] = detail::kWalkableFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the fields of `cfg`, which count voxels.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // On success the packed block passes to the caller through `out`; the Recast objects are freed
  // on return.
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return error = "packing the tile failed", false;
  out.polys = pmesh->npolys;
  return true;
}

// Detour 1.5.1 sizes a tile's bounding-volume tree for 2n nodes but fills 2n - 1; the last,
// all-zero node reads as a leaf for polygon 0 and makes every query near the tile's lower
// corner report that polygon, however far away it is. Turn it into a node nothing overlaps.
void SealBoundsTree(const dtMeshTile& tile) {
  // For 10 polygons, nodes 0 to 18 are in use, and in a tree of 20 the loop seals node 19.
  const int used = 2 * tile.header->polyCount - 1;
  if (!tile.bvTree || tile.header->bvNodeCount <= used) return;
  for (int i = std::max(used, 0); i < tile.header->bvNodeCount; ++i) {
    dtBVNode& n = const_cast<dtBVNode&>(tile.bvTree[i]);
    n.bmin[0] = n.bmin[1] = n.bmin[2] = 0xffff;
    n.bmax[0] = n.bmax[1] = n.bmax[2] = 0;
    // A negative index marks an inner node, and its size is how far to jump when the box is
    // missed, so -1 just steps to the next node.
    n.i = -1;
  }
}

// Smallest number of bits that can number `n` items: 1 gives 0, 5 gives 3 and 16,384 gives 14.
int BitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(std::span<const Vec3> vertices, std::span<const int32_t> indices,
                                                   const NavMeshBuildSettings& s, std::string& error) {
  error.clear();
  if (std::string bad = s.Validate(); !bad.empty()) return error = bad, nullptr;
  if (indices.size() % 3 != 0) return error = fmt::format("{} indices do not make whole triangles", indices.size()), nullptr;
  if (indices.empty()) return error = "no geometry to build from", nullptr;
  // Recast takes counts as int; this bound keeps even three floats per vertex within that range.
  if (vertices.size() >= static_cast<size_t>(INT32_MAX / 3)) return error = "too many vertices", nullptr;
  for (const Vec3& v : vertices)
    if (!math::IsFinite(v)) return error = "a vertex is not finite", nullptr;

  Input in{vertices, indices, {}, {}, {}, {}};
  const size_t triCount = indices.size() / 3;
  in.triMinX.resize(triCount);
  in.triMaxX.resize(triCount);
  in.triMinZ.resize(triCount);
  in.triMaxZ.resize(triCount);
  Vec3 gmin(std::numeric_limits<float>::max()), gmax(-std::numeric_limits<float>::max());
  for (size_t t = 0; t < triCount; ++t) {
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, z0 = x0, z1 = -x0;
    for (size_t k = 0; k < 3; ++k) {
      // Each index is checked here, before tiles are built, because BuildTile passes them to
      // Recast unchecked.
      int32_t i = indices[t * 3 + k];
      if (i < 0 || static_cast<size_t>(i) >= vertices.size())
        return error = fmt::format("triangle {} uses vertex {} of {}", t, i, vertices.size()), nullptr;
      const Vec3& v = vertices[static_cast<size_t>(i)];
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
      gmin = glm::min(gmin, v);
      gmax = glm::max(gmax, v);
    }
    in.triMinX[t] = x0, in.triMaxX[t] = x1, in.triMinZ[t] = z0, in.triMaxZ[t] = z1;
  }
  // Without set bounds the box spans only vertices that triangles use, so a stray unused vertex
  // does not widen it.
  Vec3 bmin = s.boundsMin.value_or(gmin), bmax = s.boundsMax.value_or(gmax);
  // Flat floors give a zero-height box; leave room for the agent above them.
  bmax.y = std::max(bmax.y, bmin.y + s.agentHeight);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.EffectiveCellHeight();
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so voxel rounding never lets the agent
  // through a tighter gap or up a higher step than its settings allow. A 0.5 m radius at 0.2 m
  // cells is 2.5, so 3 cells are kept clear.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region limits count cells, so their real size follows the cell size: 64 cells at 0.2 m cover
  // 2.56 m².
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = 1.0f * cfg.ch;
  int gw = 0, gh = 0;
  rcCalcGridSize(&bmin.x, &bmax.x, cfg.cs, &gw, &gh);
  // Geometry narrower than half a cell rounds to 0 cells; at least one keeps the tile counts above
  // zero.
  gw = std::max(gw, 1), gh = std::max(gh, 1);

  int tilesX = 1, tilesY = 1;
  float tileWorld = 0;
  if (s.tileSize > 0 && (gw > s.tileSize || gh > s.tileSize)) {
    cfg.tileSize = s.tileSize;
    // Erosion eats `walkableRadius` cells inward from the grid edge, so the border must be wider
    // than that to leave the tile itself untouched.
    cfg.borderSize = cfg.walkableRadius + 3;
    // Rounds up so a partly filled last tile is still built: 130 cells at 64 per tile give 193 /
    // 64 = 3.
    tilesX = (gw + s.tileSize - 1) / s.tileSize;
    tilesY = (gh + s.tileSize - 1) / s.tileSize;
    tileWorld = static_cast<float>(s.tileSize) * cfg.cs;
    // The product is taken in 64 bits because two large int counts could overflow before the
    // comparison.
    if (static_cast<int64_t>(tilesX) * tilesY > kMaxTiles)
      return error = fmt::format("the area needs {} x {} tiles (at most {}): raise cellSize or tileSize, or set bounds", tilesX,
                                 tilesY, kMaxTiles),
             nullptr;
  } else {
    // Tile size 0 makes BuildTile derive the grid from the box instead of using a fixed width.
    cfg.tileSize = 0;
    cfg.borderSize = 0;
    if (static_cast<int64_t>(gw) * gh > kMaxCellsPerTile)
      return error = fmt::format("the area is {} x {} cells in one tile: use tiles, raise cellSize or set bounds", gw, gh),
             nullptr;
  }

  // From here on `dm` owns the mesh and query, so the early returns below release both.
  auto dm = std::make_unique<detail::DetourMesh>();
  dm->settings = s;
  dm->mesh = dtAllocNavMesh();
  dm->query = dtAllocNavMeshQuery();
  if (!dm->mesh || !dm->query) return error = "out of memory", nullptr;
  // Tile and polygon numbers share 22 bits of a reference. Six tiles take 3 bits, room for 8, and
  // leave 19 bits for polygons; a single tile takes 0 and leaves all 22.
  const int tileBits = std::min(BitsFor(tilesX * tilesY), 14);
  const int polyBits = 22 - tileBits;
  dtNavMeshParams np{};
  rcVcopy(np.orig, &bmin.x);
  // A single tile spans the whole box, but at least one cell, so its size cannot be zero.
  np.tileWidth = tileWorld > 0 ? tileWorld : std::max(bmax.x - bmin.x, cfg.cs);
  np.tileHeight = tileWorld > 0 ? tileWorld : std::max(bmax.z - bmin.z, cfg.cs);
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << polyBits;
  if (dtStatusFailed(dm->mesh->init(&np))) return error = "setting up the mesh failed", nullptr;

  for (int ty = 0; ty < tilesY; ++ty)
    for (int tx = 0; tx < tilesX; ++tx) {
      float tmin[3], tmax[3];
      if (tileWorld > 0) {
        // Tiles divide only x and z; each covers the full height.
        tmin[0] = bmin.x + tx * tileWorld, tmin[1] = bmin.y, tmin[2] = bmin.z + ty * tileWorld;
        tmax[0] = bmin.x + (tx + 1) * tileWorld, tmax[1] = bmax.y, tmax[2] = bmin.z + (ty + 1) * tileWorld;
      } else {
        rcVcopy(tmin, &bmin.x);
        rcVcopy(tmax, &bmax.x);
      }
      TileResult tile;
      std::string tileError;
      if (!BuildTile(in, cfg, tx, ty, tmin, tmax, s, tile, tileError)) return error = tileError, nullptr;
      if (!tile.data) continue;
      // The mesh does not own the block yet, so it is freed by hand.
      if (tile.polys >= np.maxPolys) {
        dtFree(tile.data);
        return error = fmt::format("tile {},{} has {} polygons (at most {}): use a smaller tileSize", tx, ty, tile.polys,
                                   np.maxPolys - 1),
               nullptr;
      }
      dtTileRef tileRef = 0;
      // With DT_TILE_FREE_DATA the mesh frees the block later, but only once the tile is accepted;
      // after a failure it is still ours.
      if (dtStatusFailed(dm->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, &tileRef))) {
        dtFree(tile.data);
        return error = "adding a tile to the mesh failed", nullptr;
      }
      // The tree can be reached only after addTile has set up the tile's pointers, and must be
      // sealed before the first query.
      SealBoundsTree(*dm->mesh->getTileByRef(tileRef));
      ++dm->tiles;
      dm->polygons += tile.polys;
    }
  // Single empty tiles are normal, so only the total tells that nothing was walkable.
  if (dm->polygons == 0)
    return error = "nothing walkable in the geometry for these agent settings (check the floors' winding, slope and headroom)",
           nullptr;
  if (dtStatusFailed(dm->query->init(dm->mesh, detail::kQueryNodes))) return error = "setting up the mesh query failed", nullptr;
  dm->boundsMin = bmin;
  dm->boundsMax = bmax;
  return std::make_shared<NavMeshData>(std::move(dm));
}

}  // namespace gorrim
