#pragma once
// The patrol-mode enumeration and the option groups of an AI agent (node_AIMovement).
// Each group is a plain record owned by its agent; the member initialisers are the
// defaults that apply wherever a scene sets nothing.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

// Patrol mode. Values outside 0..3 are kept and select no patrol at all.
enum class AIType : int32_t {
  wander = 0,      // random reachable spots within wanderRadius of the agent
  nodeWander = 1,  // between the nodes of the node registry
  wayPoints = 2,   // along the configured waypoint list (or the conditional handler's)
  guard = 3,       // stand at the start spot, facing the start direction
};
inline std::span<const std::string_view> GorrimEnumNames(AIType) {
  static constexpr std::array<std::string_view, 4> n{"wander", "nodeWander", "wayPoints", "guard"};
  return n;
}

struct WanderOptions {
  float wanderPauseTimeLow = 3;
  float wanderPauseTimeHigh = 6;
  float wanderRadius = 25;
  static void Describe(RecordFields<WanderOptions>& f) {
    f.Field("wanderPauseTimeLow", &WanderOptions::wanderPauseTimeLow)
        .Field("wanderPauseTimeHigh", &WanderOptions::wanderPauseTimeHigh)
        .Field("wanderRadius", &WanderOptions::wanderRadius);
  }
};

struct NodeWanderOptions {
  bool useNodeGroup = false;
  std::string nodeGroupName;  // matched exactly, case-sensitive
  bool followSequence = false;
  float nodeWanderPauseTimeLow = 6;
  float nodeWanderPauseTimeHigh = 6;
  static void Describe(RecordFields<NodeWanderOptions>& f) {
    f.Field("useNodeGroup", &NodeWanderOptions::useNodeGroup)
        .Field("nodeGroupName", &NodeWanderOptions::nodeGroupName)
        .Field("followSequence", &NodeWanderOptions::followSequence)
        .Field("nodeWanderPauseTimeLow", &NodeWanderOptions::nodeWanderPauseTimeLow)
        .Field("nodeWanderPauseTimeHigh", &NodeWanderOptions::nodeWanderPauseTimeHigh);
  }
};

struct WayPointOptions {
  float patrolStopTimeLow = 4;
  float patrolStopTimeHigh = 8;
  bool useCustomWPTime = false;
  std::vector<int32_t> wayPointStopTime;  // whole seconds, one per waypoint
  bool useWayPointScript = false;
  std::vector<Ref<GameObject>> wayPoints;
  static void Describe(RecordFields<WayPointOptions>& f) {
    f.Field("patrolStopTimeLow", &WayPointOptions::patrolStopTimeLow)
        .Field("patrolStopTimeHigh", &WayPointOptions::patrolStopTimeHigh)
        .Field("useCustomWPTime", &WayPointOptions::useCustomWPTime)
        .Field("wayPointStopTime", &WayPointOptions::wayPointStopTime)
        .Field("useWayPointScript", &WayPointOptions::useWayPointScript)
        .Field("wayPoints", &WayPointOptions::wayPoints);
  }
};

struct SpeedOptions {
  float chaseSpeed = 1;
  float walkSpeed = 0.5f;
  float m_MovingTurnSpeed = 360;      // degrees per second per radian of turn
  float m_StationaryTurnSpeed = 180;  // degrees per second per radian of turn
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float rotateSpeed = 7;  // radians per second
  float smoothMove = 0.2f;
  static void Describe(RecordFields<SpeedOptions>& f) {
    f.Field("chaseSpeed", &SpeedOptions::chaseSpeed)
        .Field("walkSpeed", &SpeedOptions::walkSpeed)
        .Field("m_MovingTurnSpeed", &SpeedOptions::m_MovingTurnSpeed)
        .Field("m_StationaryTurnSpeed", &SpeedOptions::m_StationaryTurnSpeed)
        .Field("m_MoveSpeedMultiplier", &SpeedOptions::m_MoveSpeedMultiplier)
        .Field("m_AnimSpeedMultiplier", &SpeedOptions::m_AnimSpeedMultiplier)
        .Field("rotateSpeed", &SpeedOptions::rotateSpeed)
        .Field("smoothMove", &SpeedOptions::smoothMove);
  }
};

struct DistanceOptions {
  float stoppingDistanceHigh = 7;
  float stoppingDistanceLow = 2.5f;
  float attackingDistance = 100;
  float personalAwarenessDistance = 3;
  static void Describe(RecordFields<DistanceOptions>& f) {
    f.Field("stoppingDistanceHigh", &DistanceOptions::stoppingDistanceHigh)
        .Field("stoppingDistanceLow", &DistanceOptions::stoppingDistanceLow)
        .Field("attackingDistance", &DistanceOptions::attackingDistance)
        .Field("personalAwarenessDistance", &DistanceOptions::personalAwarenessDistance);
  }
};

struct MarkerOptions {
  Ref<GameObject> myMark;  // its renderer's colour shows the alert state
  Color markerUnawareColor{0, 1, 0, 1};
  Color markerCautionColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  Color markerAttackColor{1, 0, 0, 1};
  static void Describe(RecordFields<MarkerOptions>& f) {
    f.Field("myMark", &MarkerOptions::myMark)
        .Field("markerUnawareColor", &MarkerOptions::markerUnawareColor)
        .Field("markerCautionColor", &MarkerOptions::markerCautionColor)
        .Field("markerAttackColor", &MarkerOptions::markerAttackColor);
  }
};

struct DetectionOptions {
  bool omniVision = false;
  float normalVisionDistance = 40;
  float visionDistance = 40;
  float reactionTimeLow = 0.5f;
  float reactionTimeHigh = 5;
  float reactionTimeSmooth = 0.15f;  // seconds per metre
  float searchTime = 10;
  float campTime = 2;
  bool alertOtherAgents = true;
  float heightOffset = 0;
  Ref<GameObject> myEyes;  // origin of the sight rays; the sight tests need it
  static void Describe(RecordFields<DetectionOptions>& f) {
    f.Field("omniVision", &DetectionOptions::omniVision)
        .Field("normalVisionDistance", &DetectionOptions::normalVisionDistance)
        .Field("visionDistance", &DetectionOptions::visionDistance)
        .Field("reactionTimeLow", &DetectionOptions::reactionTimeLow)
        .Field("reactionTimeHigh", &DetectionOptions::reactionTimeHigh)
        .Field("reactionTimeSmooth", &DetectionOptions::reactionTimeSmooth)
        .Field("searchTime", &DetectionOptions::searchTime)
        .Field("campTime", &DetectionOptions::campTime)
        .Field("alertOtherAgents", &DetectionOptions::alertOtherAgents)
        .Field("heightOffset", &DetectionOptions::heightOffset)
        .Field("myEyes", &DetectionOptions::myEyes);
  }
};

struct AdvancedOptions {
  bool holdGround = false;
  float wakeUpTimeOut = 60;
  bool debugTarget = false;
  Color debugColor{0, 0, 0, 0};
  float playerUpdateInterval = 0.1f;
  float stopDistanceAdjust = 0.5f;
  static void Describe(RecordFields<AdvancedOptions>& f) {
    f.Field("holdGround", &AdvancedOptions::holdGround)
        .Field("wakeUpTimeOut", &AdvancedOptions::wakeUpTimeOut)
        .Field("debugTarget", &AdvancedOptions::debugTarget)
        .Field("debugColor", &AdvancedOptions::debugColor)
        .Field("playerUpdateInterval", &AdvancedOptions::playerUpdateInterval)
        .Field("stopDistanceAdjust", &AdvancedOptions::stopDistanceAdjust);
  }
};

}  // namespace gorrim
