#pragma once
// Every write into a Detour crowd agent's internals happens here, and nowhere else.
//
// DetourCrowd plans paths itself, asynchronously and a little late; the navigation system
// instead hands each agent a path computed at once, moves agents that someone else moved,
// and warps them. That means writing fields of `dtCrowdAgent` that Detour treats as its own.
// Keeping all of those writes in one file keeps the contract with Detour in one place: the
// layout test (tests/engine/nav/detour_layout_test.cpp) fails when Detour's agent changes,
// and this file is what to review then.
#include <DetourCrowd.h>

#include <cstddef>
#include <vector>

namespace gorrim::detail {

// The crowd re-walks its whole corridor every frame looking for the next corners, which on a
// long straight lane means every polygon to the end. So it gets a window of the path, topped
// up as the agent uses it; the rest waits in a PathAhead. While a rest waits, the crowd's
// clock for planning the remainder itself is held at zero (see RefillCorridor).
//
// A window holds at most kWindowPolys polygons, and no more once its last polygon lies
// kWindowReach or farther from the agent: steering only looks at the next two corners, and on
// open ground, where polygons are large, a few of them already reach far past those. It is
// topped up when its end comes within kRefillReach, so the agent always sees that far ahead.
constexpr int kWindowPolys = 8;
constexpr float kWindowReach = 24.0f;
constexpr float kRefillReach = 16.0f;

// The polygons of an agent's path beyond its corridor's window, in order.
struct PathAhead {
  std::vector<dtPolyRef> polys;
  size_t next = 0;       // first polygon not yet handed over
  dtPolyRef handed = 0;  // last polygon handed over (the corridor's end when it was)
  size_t left() const { return polys.size() - next; }
};

// Hands a computed path to crowd agent `idx`, bypassing the crowd's own planner: the first
// polygons become its corridor, the rest waits in `ahead`.
void ApplyPath(dtCrowd& crowd, int idx, PathAhead& ahead, const dtPolyRef* polys, int n, const float* end, dtPolyRef endRef,
               dtNavMeshQuery& q, const dtQueryFilter& filter);

// Tops up a corridor that has used up part of its window. The crowd never changes a
// corridor's last polygon except when it plans anew; then the waiting rest is dropped.
void RefillCorridor(dtCrowd& crowd, int idx, PathAhead& ahead, std::vector<dtPolyRef>& scratch, dtNavMeshQuery& q);

// Moves the end of agent `idx`'s path to `end`, a point of the polygon it already ends on;
// the corridor and the waiting rest stay as they are.
void MovePathEnd(dtCrowd& crowd, int idx, const PathAhead& ahead, const float* end, std::vector<dtPolyRef>& scratch);

// Puts agent `idx` at `pos` on polygon `ref` at rest, walking, with no target.
void ResetAgentAt(dtCrowd& crowd, int idx, dtPolyRef ref, const float* pos);

// Moves agent `idx` over the mesh toward `pos` (a short outside move: a push, a step).
void SlideAgent(dtCrowd& crowd, int idx, const float* pos, dtNavMeshQuery& q, const dtQueryFilter& filter);

// Sets the agent's actual velocity (zero: it halts at once, without braking).
void SetAgentVelocity(dtCrowd& crowd, int idx, const float* vel);

}  // namespace gorrim::detail
