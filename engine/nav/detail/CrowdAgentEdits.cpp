#include "engine/nav/detail/CrowdAgentEdits.h"

#include <DetourCommon.h>

#include <algorithm>

namespace gorrim::detail {

void ApplyPath(dtCrowd& crowd, int idx, PathAhead& ahead, const dtPolyRef* polys, int n, const float* end, dtPolyRef endRef,
               dtNavMeshQuery& q, const dtQueryFilter& filter) {
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  int keep = std::min(n, kWindowPolys);
  float corridorEnd[3];
  dtVcopy(corridorEnd, end);
  if (keep < n) q.closestPointOnPoly(polys[keep - 1], end, corridorEnd, nullptr);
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
  if (have >= kRefillBelow) return;
  const int add = static_cast<int>(std::min<size_t>(static_cast<size_t>(kWindowPolys - have), ahead.left()));
  std::copy_n(ag.corridor.getPath(), have, scratch.begin());
  std::copy_n(ahead.polys.begin() + static_cast<std::ptrdiff_t>(ahead.next), add, scratch.begin() + have);
  ahead.next += static_cast<size_t>(add);
  ahead.handed = scratch[static_cast<size_t>(have + add - 1)];
  float corridorEnd[3];
  dtVcopy(corridorEnd, ag.targetPos);
  if (ahead.left() > 0) q.closestPointOnPoly(ahead.handed, ag.targetPos, corridorEnd, nullptr);
  ag.corridor.setCorridor(corridorEnd, scratch.data(), have + add);
}

void MovePathEnd(dtCrowd& crowd, int idx, const PathAhead& ahead, const float* end, std::vector<dtPolyRef>& scratch,
                 dtNavMeshQuery& q) {
  dtCrowdAgent& ag = *crowd.getEditableAgent(idx);
  dtVcopy(ag.targetPos, end);
  // A corridor that holds only a window of the path ends at the point of its last polygon
  // nearest the path's end, as RefillCorridor leaves it.
  float corridorEnd[3];
  dtVcopy(corridorEnd, end);
  const int n = ag.corridor.getPathCount();
  if (ahead.left() > 0) q.closestPointOnPoly(ag.corridor.getLastPoly(), end, corridorEnd, nullptr);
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
