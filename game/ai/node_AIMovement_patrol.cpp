// node_AIMovement: the arrival handlers at nodes, the guard spot, waypoints and wander spots.
//
// Each handler sets the navigation speed to 0 in its first step, which runs as soon as it is
// started; the arrival tests of the per-frame loop require a speed other than 0, so one
// arrival starts one handler.
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/node_AIMovement.h"
#include "game/ai/node_ConditionalWayPointHandler.h"

namespace gorrim {

Routine node_AIMovement::nodeWanderHit(float pointWaitTime, bool /*resumePatrol*/) {
  SetNavSpeed(0);
  co_await WaitForSeconds(pointWaitTime);
  if (myNodes.empty()) co_return;
  if (!nodeWanderSettings.followSequence) {
    goalNode = myNodes[static_cast<size_t>(world().random().Range(0, static_cast<int>(myNodes.size()) - 1))];
  } else {
    if (nodeWanderSequenceID < 0 || nodeWanderSequenceID >= static_cast<int32_t>(myNodes.size())) nodeWanderSequenceID = 0;
    goalNode = myNodes[static_cast<size_t>(nodeWanderSequenceID)];
    ++nodeWanderSequenceID;
    if (nodeWanderSequenceID >= static_cast<int32_t>(myNodes.size())) nodeWanderSequenceID = 0;
  }
  moveToGoalNode = true;
  if (goalNode) SetDestination(goalNode->transform().position());
  SetNavSpeed(speedSettings.walkSpeed);
}

void node_AIMovement::guardSpotHit() {
  SetNavSpeed(0);
  returnToGuardSpot = false;
  if (guardSpot) rotationTarget = guardSpot->transform().forward();
  adjustRotation = true;
}

Routine node_AIMovement::wayPointHit(float wayPointWaitTime, bool resumePatrol) {
  auto& wp = wayPointSettings;
  SetNavSpeed(0);
  if (wp.useCustomWPTime && wayPointIndex >= 0 && wayPointIndex < static_cast<int32_t>(wp.wayPointStopTime.size()))
    co_await WaitForSeconds(static_cast<float>(wp.wayPointStopTime[static_cast<size_t>(wayPointIndex)]));
  if (!resumePatrol) {
    ++wayPointIndex;
    if (wayPointIndex >= static_cast<int32_t>(wp.wayPoints.size())) wayPointIndex = 0;
  }
  if (!wp.useCustomWPTime && !wp.useWayPointScript) co_await WaitForSeconds(wayPointWaitTime);
  if (!wp.useWayPointScript) {
    // A route emptied at run time (or an agent in another mode moved by a click) has no
    // waypoint to head for; it stays where it is.
    if (wayPointIndex < 0 || wayPointIndex >= static_cast<int32_t>(wp.wayPoints.size())) co_return;
    targetWayPoint = wp.wayPoints[static_cast<size_t>(wayPointIndex)];
  } else if (auto* handler = gameObject().GetComponent<node_ConditionalWayPointHandler>()) {
    targetWayPoint = handler->myTargetWayPoint;
  }
  if (targetWayPoint) SetDestination(targetWayPoint->transform().position());
  SetNavSpeed(speedSettings.walkSpeed);
}

Routine node_AIMovement::wanderSpotHit(float pointWaitTime, bool /*resumePatrol*/) {
  SetNavSpeed(0);
  co_await WaitForSeconds(pointWaitTime);
  wanderSpotFound = false;
  timeOutClock = 0;
  FindWanderSpot();
  if (wanderSpotFound) {
    SetNavSpeed(speedSettings.walkSpeed);
    co_return;
  }
  world().log().Info("valid wander spot could not be found. Agent using guard mode.");
  useWander = false;
  moveToWanderSpot = false;
  useGuard = true;
  MakeGuardSpot();
  SetNavSpeed(0);
}

}  // namespace gorrim
