/*
 * Steers the agent by writing its navigation speed and destination directly and copying each new
 * target into the agent's targetWayPoint. An arrival stops the agent and is recorded on the
 * waypoint, after which a plain patrol stop leads straight on. At a conditional stop the frame
 * step polls moveToNextWayPoint and starts the next leg once it is set.
 */
#include "game/ai/node_ConditionalWayPointHandler.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/node_AIMovement.h"
#include "game/ai/node_WayPointConditional.h"

namespace gorrim {

void node_ConditionalWayPointHandler::OnCreate() {
  myaiMovement = gameObject().GetComponent<node_AIMovement>();
  if (myaiMovement) myWayPoints = myaiMovement->wayPointSettings.wayPoints;
  // An assigned target is kept only while usePatrol is off; a patrol begins at entry 0, in step
  // with the default wayPointIndex.
  if ((!myTargetWayPoint || usePatrol) && !myWayPoints.empty()) myTargetWayPoint = myWayPoints[0];
}

void node_ConditionalWayPointHandler::OnUpdate() {
  if (!myaiMovement || !myaiMovement->agent || !myTargetWayPoint) return;
  NavMeshAgent& nav = *myaiMovement->agent;
  wayPointDistance = math::Distance(transform().position(), myTargetWayPoint->transform().position());
  // wayPointHit sets the speed to 0, so an agent waiting here does not arrive again every frame.
  if (wayPointDistance <= myaiMovement->advancedSettings.stopDistanceAdjust + nav.stoppingDistance && nav.speed != 0)
    wayPointHit();

  // The target is tested again because wayPointHit may just have replaced it with an empty list
  // entry.
  if (!atConditionalWayPoint || !myTargetWayPoint) return;
  auto* wp = myTargetWayPoint->GetComponent<node_WayPointConditional>();
  if (!wp || !wp->moveToNextWayPoint) return;
  // Both flags are cleared on leaving, so a later visit waits for a new choice.
  wp->atThisWayPoint = false;
  wp->moveToNextWayPoint = false;
  myTargetWayPoint = wp->nextWayPointConditional;
  myaiMovement->targetWayPoint = myTargetWayPoint;
  nav.speed = myaiMovement->speedSettings.walkSpeed;
  if (myTargetWayPoint) nav.SetDestination(myTargetWayPoint->transform().position());
  atConditionalWayPoint = false;
}

void node_ConditionalWayPointHandler::wayPointHit() {
  if (!myaiMovement || !myaiMovement->agent || !myTargetWayPoint) return;
  NavMeshAgent& nav = *myaiMovement->agent;
  nav.speed = 0;
  auto* wp = myTargetWayPoint->GetComponent<node_WayPointConditional>();
  if (!wp) {
    world().log().Warning("waypoint " + myTargetWayPoint->name + " has no node_WayPointConditional; " + gameObject().name +
                          " stays there");
    return;
  }
  wp->atThisWayPoint = true;
  wp->thingAtThisWayPoint = &gameObject();
  wp->thingsWayPoints = myWayPoints;
  if (wp->conditionalWayPoint) atConditionalWayPoint = true;
  if (!usePatrol || myWayPoints.empty()) return;
  ++wayPointIndex;
  // With three waypoints, index 2 steps to 3 and wraps to 0.
  if (wayPointIndex >= static_cast<int32_t>(myWayPoints.size()) || wayPointIndex < 0) wayPointIndex = 0;
  if (!wp->conditionalWayPoint) {
    wp->atThisWayPoint = false;
    myTargetWayPoint = myWayPoints[static_cast<size_t>(wayPointIndex)];
    myaiMovement->targetWayPoint = myTargetWayPoint;
    nav.speed = myaiMovement->speedSettings.walkSpeed;
    if (myTargetWayPoint) nav.SetDestination(myTargetWayPoint->transform().position());
  }
}

}  // namespace gorrim
