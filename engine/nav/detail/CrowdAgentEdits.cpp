#include "engine/nav/detail/CrowdAgentEdits.h"

#include <DetourCommon.h>

#include <algorithm>

namespace gorrim::detail {

namespace {

// How many of the `n` polygons at `polys` go after the `have` a window already holds: up to
// kWindowPolys in all, stopping at the first that lies kWindowReach or farther from `pos`.
int PolysToHand(dtNavMeshQuery& q, const float* pos, const dtPolyRef* polys, int n, int have) {
  int add = 0;
  while (add < n && have + add < kWindowPolys) {
    float nearest[3];
    const dtPolyRef ref = polys[add++];
    if (dtStatusSucceed(q.closestPointOnPolyBoundary(ref, pos, nearest)) &&
        dtVdist2DSqr(pos, nearest) >= kWindowReach * kWindowReach)
      break;
  }
  return add;
}

// Where the straight path from `pos` through the `n` polygons at `polys` to `end` enters
// polys[k] (0 < k < n). A window of the first k polygons that ends there has the whole path's
// own corners, since a stretch of a shortest way is the shortest way between its ends; ended
// at the point of its last polygon nearest `end` instead, it would aim off the way wherever
// the way bends beyond the window. If the search fails (or `k` is past the polygons given):
// that nearest point.
void WindowEnd(dtNavMeshQuery& q, const float* pos, const dtPolyRef* polys, int n, int k, const float* end, float* out) {
  // The navigation system runs on one thread; these only keep their room between calls.
  thread_local std::vector<float> verts;
  thread_local std::vector<dtPolyRef> refs;
  const int cap = 2 * n + 2;  // every crossing and every corner
  verts.resize(static_cast<size_t>(cap) * 3);
  refs.resize(static_cast<size_t>(cap));
  int count = 0;
  if (k < n && dtStatusSucceed(q.findStraightPath(pos, end, polys, n, verts.data(), nullptr, refs.data(), &count, cap,
                                                  DT_STRAIGHTPATH_ALL_CROSSINGS)))
    for (int i = 1; i < count; ++i)
      if (refs[static_cast<size_t>(i)] == polys[k]) {
        dtVcopy(out, &verts[static_cast<size_t>(i) * 3]);
        return;
      }
  q.closestPointOnPoly(polys[k - 1], end, out, nullptr);
}

}  // namespace

void ApplyPath(dtCrowd& crowd, int idx, PathAhead& ahead, const dtPolyRef* polys, int n, const float* end, dtPolyRef endRef,
               dtNavMeshQuery& q, const dtQueryFilter& filter) {
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  const int keep = PolysToHand(q, ag.npos, polys, n, 0);
  float corridorEnd[3];
  dtVcopy(corridorEnd, end);
  if (keep < n) WindowEnd(q, ag.npos, polys, n, keep, end, corridorEnd);
  ag.corridor.setCorridor(corridorEnd, polys, keep);
  ahead.polys.assign(polys + keep, polys + n);
  ahead.next = 0;
  ahead.handed = polys[keep - 1];
  ag.boundary.reset();
  ag.partial = false;
  ag.targetState = DT_CROWDAGENT_TARGET_VALID;
  ag.targetRef = endRef;
  dtVcopy(ag.targetPos, end);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetReplanTime = 0;
  ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, &q, &filter);
}

void RefillCorridor(dtCrowd& crowd, int idx, PathAhead& ahead, std::vector<dtPolyRef>& scratch, dtNavMeshQuery& q) {
  if (ahead.left() == 0) return;
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.corridor.getLastPoly() != ahead.handed) {
    ahead.polys.clear();
    ahead.next = 0;
    return;
  }
  // The crowd plans a corridor's remainder itself once it is short of the target for a
  // second; this agent's remainder is known, so that never comes due.
  ag.targetReplanTime = 0;
  const int have = ag.corridor.getPathCount();
  if (have >= kWindowPolys || dtVdist2DSqr(ag.npos, ag.corridor.getTarget()) >= kRefillReach * kRefillReach) return;
  // The whole way left, window and rest, so that the new window's end lies on it.
  const int total = static_cast<int>(std::min(static_cast<size_t>(have) + ahead.left(), scratch.size()));
  std::copy_n(ag.corridor.getPath(), have, scratch.begin());
  std::copy_n(ahead.polys.begin() + static_cast<std::ptrdiff_t>(ahead.next), total - have, scratch.begin() + have);
  const int add = PolysToHand(q, ag.npos, scratch.data() + have, total - have, have);
  ahead.next += static_cast<size_t>(add);
  ahead.handed = scratch[static_cast<size_t>(have + add - 1)];
  float corridorEnd[3];
  dtVcopy(corridorEnd, ag.targetPos);
  if (ahead.left() > 0) WindowEnd(q, ag.npos, scratch.data(), total, have + add, ag.targetPos, corridorEnd);
  ag.corridor.setCorridor(corridorEnd, scratch.data(), have + add);
}

void MovePathEnd(dtCrowd& crowd, int idx, const PathAhead& ahead, const float* end, std::vector<dtPolyRef>& scratch) {
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  dtVcopy(ag.targetPos, end);
  // A corridor that holds only a window of the path keeps its end where the way leaves the
  // window (the way there is the same); the next top-up aims it at the moved end.
  float corridorEnd[3];
  dtVcopy(corridorEnd, ahead.left() > 0 ? ag.corridor.getTarget() : end);
  const int n = ag.corridor.getPathCount();
  std::copy_n(ag.corridor.getPath(), n, scratch.begin());
  ag.corridor.setCorridor(corridorEnd, scratch.data(), n);
}

void ResetAgentAt(dtCrowd& crowd, int idx, dtPolyRef ref, const float* pos) {
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  ag.corridor.reset(ref, pos);
  ag.boundary.reset();
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  ag.ncorners = 0;
  ag.state = DT_CROWDAGENT_STATE_WALKING;
  dtVcopy(ag.npos, pos);
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
}

void SlideAgent(dtCrowd& crowd, int idx, const float* pos, dtNavMeshQuery& q, const dtQueryFilter& filter) {
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  ag.corridor.movePosition(pos, &q, &filter);
  dtVcopy(ag.npos, ag.corridor.getPos());
}

void SetAgentVelocity(dtCrowd& crowd, int idx, const float* vel) { dtVcopy(crowd.getEditableAgent(idx)->vel, vel); }

}  // namespace gorrim::detail
