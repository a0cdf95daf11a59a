#pragma once
// A waypoint the conditional handler can route through. While an agent stands here
// (atThisWayPoint), the digit keys 1..4 choose the next waypoint by colour word ("red",
// "blue", "orange", "green") among the arriving agent's waypoints: the last match wins,
// also across several keys pressed in one frame. The handler picks the choice up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class node_WayPointConditional : public Component {
 public:
  bool conditionalWayPoint = false;  // agents wait here until a next waypoint is chosen
  std::string wayPointName;          // colour word this waypoint is chosen by
  bool atThisWayPoint = false;
  std::vector<Ref<GameObject>> thingsWayPoints;
  Ref<GameObject> thingAtThisWayPoint;
  Ref<GameObject> nextWayPointConditional;
  bool moveToNextWayPoint = false;

  void OnUpdate() override;
};

}  // namespace gorrim
