#pragma once
// Routes an agent with useWayPointScript: detects arrival at myTargetWayPoint itself, stops
// the agent there, and at a conditional waypoint waits until a colour key chooses the next
// waypoint (node_WayPointConditional). With usePatrol, plain waypoints lead on to the next
// one of the list; without it a plain waypoint ends the route.
//
// Every waypoint it targets must carry a node_WayPointConditional; one without is skipped.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class node_AIMovement;

class node_ConditionalWayPointHandler : public Component {
 public:
  Ref<GameObject> myTargetWayPoint;
  bool usePatrol = false;
  int32_t wayPointIndex = 0;
  std::vector<Ref<GameObject>> myWayPoints;  // copied from the agent when created
  bool atConditionalWayPoint = false;
  node_AIMovement* myaiMovement = nullptr;
  float wayPointDistance = 0;

  // Arrival at myTargetWayPoint (not the agent's routine of the same name).
  void wayPointHit();

  // Runs when created, before the agent's first-frame set-up reads myTargetWayPoint.
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace gorrim
