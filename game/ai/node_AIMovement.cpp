// node_AIMovement: set-up, the per-frame loop, turning and the noise reaction.
#include "game/ai/node_AIMovement.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/ai/AIMath.h"
#include "game/ai/node_AIAnimation.h"
#include "game/ai/node_ConditionalWayPointHandler.h"
#include "game/ai/node_Node.h"
#include "game/ai/node_NodeManager.h"

namespace gorrim {

namespace {
// Tries per RandomPoint call, and how far from a random candidate the navmesh may lie for the
// candidate to count.
constexpr int kSamplesPerPoint = 30;
constexpr float kSampleReach = 1.0f;
}  // namespace

// ---- helpers -------------------------------------------------------------------------

void node_AIMovement::SetMarkColor(const Color& c) {
  if (!markerSettings.myMark) return;
  if (auto* r = markerSettings.myMark->GetComponent<Renderer>()) r->material().color = c;
}

// A missing agent reads as speed 0, which fails the arrival tests in UpdateFrame.
float node_AIMovement::NavSpeed() const { return agent ? agent->speed : 0.0f; }

void node_AIMovement::SetNavSpeed(float s) {
  if (agent) agent->speed = s;
}

void node_AIMovement::SetDestination(const Vec3& p) {
  if (agent) agent->SetDestination(p);
}

float node_AIMovement::ArrivalDistance() const {
  return (agent ? agent->stoppingDistance : 0.0f) + advancedSettings.stopDistanceAdjust;
}

// Records the current pose as the post: its position is the goal to return to, its rotation the
// one that ends the adjustRotation turn.
GameObject& node_AIMovement::MakeGuardSpot() {
  GameObject& spot = world().CreateObject(gameObject().name + " guard Spot");
  spot.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  guardSpot = &spot;
  return spot;
}

// ---- sampler and wander search ---------------------------------------------------------

bool node_AIMovement::RandomPoint(const Vec3& center, float range, Vec3& result) {
  // The first candidate near the navmesh wins. On failure the result is the world origin, so
  // callers must test the return value before using it.
  for (int i = 0; i < kSamplesPerPoint; ++i) {
    Vec3 candidate = center + world().random().InsideUnitSphere() * range;
    if (auto found = navmesh::SamplePosition(candidate, kSampleReach, navmesh::kAllAreas)) {
      result = found->position;
      return true;
    }
  }
  result = Vec3(0.0f);
  return false;
}

// timeOutClock counts failed tries, not seconds, and one try may cost up to kSamplesPerPoint
// samples. Neither it nor wanderSpotFound is reset here: a call made with the flag still set or
// the count used up searches nothing.
void node_AIMovement::FindWanderSpot() {
  if (!wanderSpot) return;
  NavMeshPath path;
  while (!wanderSpotFound && timeOutClock < findWanderSpotTimeOutMax) {
    Vec3 point;
    if (!RandomPoint(transform().position(), wanderSettings.wanderRadius, point)) {
      wanderSpotFound = false;
      ++timeOutClock;
      continue;
    }
    // A point can lie on the navmesh yet be cut off from the agent, so only a complete path is
    // accepted. Without an agent the tries all fail, and the count still ends the loop.
    bool complete = agent && agent->CalculatePath(point, path) && path.status == NavMeshPathStatus::Complete;
    if (!complete) {
      wanderSpotFound = false;
      world().log().Debug("partial or invalid path. fix navmesh");
      ++timeOutClock;
      continue;
    }
    wanderSpot->transform().SetPosition(point);
    SetDestination(wanderSpot->transform().position());
    moveToWanderSpot = true;
    wanderSpotFound = true;
  }
}

// The children search also returns this object's own body, so the own body must be set last. With
// true, the limbs become kinematic while the main body stays dynamic and can take the velocity set
// from root motion.
void node_AIMovement::setKinematic(bool newValue) {
  for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(true)) rb->isKinematic = newValue;
  if (auto* own = gameObject().GetComponent<Rigidbody>()) own->isKinematic = !newValue;
}

// ---- set-up -----------------------------------------------------------------------------

void node_AIMovement::OnStart() {
  World& w = world();
  myAnim = gameObject().GetComponent<node_AIAnimation>();
  if (GameObject* gc = w.FindWithTag("GameController")) nManager = gc->GetComponent<node_NodeManager>();
  if (GameObject* player = w.FindWithTag("Player")) target = player;
  agent = gameObject().GetComponent<NavMeshAgent>();
  SetMarkColor(markerSettings.markerUnawareColor);
  // Drawn once per agent, and separate from the nav agent's own stoppingDistance: this one halts a
  // chase, the other feeds ArrivalDistance.
  stoppingDistance = w.random().Range(distanceSettings.stoppingDistanceLow, distanceSettings.stoppingDistanceHigh);
  detectionSettings.visionDistance = detectionSettings.normalVisionDistance;
  startTime = w.time();
  // A phase from 0 to kFarSightFrames - 1, taken from the name so that differently named agents
  // tend to look on different frames in ChaseSight.
  sightPhase_ = static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name) % kFarSightFrames);

  switch (aiType) {
    case AIType::wander: useWander = true; break;
    case AIType::nodeWander: useNodeWander = true; break;
    case AIType::wayPoints: useWayPoints = true; break;
    case AIType::guard: useGuard = true; break;
  }

  // The order of the mode blocks carries the fallbacks: node wandering can fall back to guarding,
  // way points to wandering, and wandering to guarding. A mode must therefore be set up after the
  // ones that can fall back to it.
  if (useNodeWander) {
    if (!nManager) {
      useNodeWander = false;
      useGuard = true;
      w.log().Info("no node manager. using guard mode for " + gameObject().name);
    } else {
      for (const Ref<GameObject>& node : nManager->nodes) {
        if (!node) continue;
        if (!nodeWanderSettings.useNodeGroup) {
          myNodes.push_back(node);
        } else if (auto* n = node->GetComponent<node_Node>(); n && n->nodeGroup == nodeWanderSettings.nodeGroupName) {
          myNodes.push_back(node);
        }
      }
      if (myNodes.empty()) {
        w.log().Warning("No suitable Nodes");
        useNodeWander = false;
        useGuard = true;
      } else {
        if (!nodeWanderSettings.followSequence) {
          // The upper end is excluded: the last node of the list is never drawn at random.
          goalNode = myNodes[static_cast<size_t>(w.random().Range(0, static_cast<int>(myNodes.size()) - 1))];
        } else {
          goalNode = myNodes[0];
          nodeWanderSequenceID = 0;
        }
        SetNavSpeed(speedSettings.walkSpeed);
        moveToGoalNode = true;
        if (goalNode) SetDestination(goalNode->transform().position());
      }
    }
  }

  if (useWayPoints) {
    auto& wp = wayPointSettings;
    auto* handler = gameObject().GetComponent<node_ConditionalWayPointHandler>();
    if (!wp.useWayPointScript && !wp.wayPoints.empty()) {
      targetWayPoint = wp.wayPoints[0];
      wayPointIndex = 0;
      SetNavSpeed(speedSettings.walkSpeed);
      // Custom stop times need one entry per way point: 4 points with 3 times turn them off
      // altogether.
      if (wp.wayPointStopTime.size() != wp.wayPoints.size()) wp.useCustomWPTime = false;
      moveToWayPoint = true;
      if (targetWayPoint) SetDestination(targetWayPoint->transform().position());
    }
    if (wp.useWayPointScript && handler && !handler->myWayPoints.empty()) {
      targetWayPoint = handler->myTargetWayPoint;
      SetNavSpeed(speedSettings.walkSpeed);
      moveToWayPoint = true;
      if (targetWayPoint) SetDestination(targetWayPoint->transform().position());
    }
    // The list that counts depends on the mode: the handler's with the script, the agent's own
    // without it. Setting useWander here lets the next block complete the fallback in the same
    // call.
    bool routeEmpty = wp.useWayPointScript ? (!handler || handler->myWayPoints.empty()) : wp.wayPoints.empty();
    if (routeEmpty) {
      w.log().Warning("no way points found. Agent set to wander mode.");
      useWander = true;
      moveToWayPoint = false;
      useWayPoints = false;
      wp.useCustomWPTime = false;
    }
    if (wp.useWayPointScript) wp.useCustomWPTime = false;
  }

  if (useWander) {
    moveToWayPoint = false;
    useWayPoints = false;
    useGuard = false;
    useNodeWander = false;
    SetNavSpeed(speedSettings.walkSpeed);
    wanderSpot = &w.CreateObject(gameObject().name + " wander target");
    FindWanderSpot();
    // FindWanderSpot returns nothing, so the count tells the outcome: a success does not raise it,
    // and reaching the maximum means that no try succeeded.
    if (timeOutClock >= findWanderSpotTimeOutMax) {
      w.log().Info("valid wander spot could not be found. Agent using guard mode.");
      useWander = false;
      useGuard = true;
    }
  }

  // Comes last to catch the fallbacks above. Speed 0 keeps the agent at its post.
  if (useGuard) {
    MakeGuardSpot();
    SetNavSpeed(0);
  }

  setKinematic(true);
  if (agent) {
    // Turning is done by Move, so the nav agent may only drive the position; otherwise both would
    // rotate the transform.
    agent->updateRotation = false;
    agent->updatePosition = true;
  }
  m_Rigidbody = gameObject().GetComponent<Rigidbody>();
  // Keeps collisions from tipping the body over; code turns the transform instead.
  if (m_Rigidbody) m_Rigidbody->constraints = RigidbodyConstraints::FreezeRotation;
}

// ---- per-frame loop ---------------------------------------------------------------------

void node_AIMovement::OnUpdate() {
  // The sight memo is dropped before and after the frame's work, so a result held in it cannot
  // outlive this update. inUpdate_ marks that span.
  inUpdate_ = true;
  sightMemo_.valid = false;
  UpdateFrame();
  inUpdate_ = false;
  sightMemo_.valid = false;
}

void node_AIMovement::UpdateFrame() {
  World& w = world();
  const float now = w.time();
  const Vec3 position = transform().position();
  auto& det = detectionSettings;

  // Without a target, distance keeps its last value for the range tests below.
  if (target) distance = math::Distance(position, target->transform().position());

  // Reaction slows with distance within limits: 20 m at a factor of 0.1 gives 2 s, which a high
  // limit of 1.5 cuts to 1.5 s.
  reactionTime = math::Clamp(distance * det.reactionTimeSmooth, det.reactionTimeLow, det.reactionTimeHigh);

  if (useNodeWander && goalNode && moveToGoalNode) {
    nodeGoalDistance = math::Distance(position, goalNode->transform().position());
    // The speed test keeps an agent already halted at its goal from starting another pause routine
    // on each frame.
    if (nodeGoalDistance <= ArrivalDistance() && NavSpeed() != 0) {
      StartRoutine(nodeWanderHit(
          w.random().Range(nodeWanderSettings.nodeWanderPauseTimeLow, nodeWanderSettings.nodeWanderPauseTimeHigh), false));
    }
  }

  if (useGuard && returnToGuardSpot && guardSpot) {
    guardSpotDistance = math::Distance(position, guardSpot->transform().position());
    if (guardSpotDistance <= ArrivalDistance() && NavSpeed() != 0) guardSpotHit();
  }

  if (moveToWayPoint && !wayPointSettings.useWayPointScript && targetWayPoint) {
    wayPointDistance = math::Distance(position, targetWayPoint->transform().position());
    if (wayPointDistance <= ArrivalDistance() && NavSpeed() != 0) {
      StartRoutine(wayPointHit(w.random().Range(wayPointSettings.patrolStopTimeLow, wayPointSettings.patrolStopTimeHigh), false));
    }
  }

  if (moveToWanderSpot && wanderSpot) {
    Vec3 spot = wanderSpot->transform().position();
    // Height is ignored: a spot 2 m above the agent but at the same x and z is at distance 0.
    wanderSpotDistance = math::Distance(position, Vec3(spot.x, position.y, spot.z));
    if (wanderSpotDistance <= ArrivalDistance() && NavSpeed() != 0) {
      StartRoutine(wanderSpotHit(w.random().Range(wanderSettings.wanderPauseTimeLow, wanderSettings.wanderPauseTimeHigh), false));
    }
  }

  // At this range sight alone is enough: facing is not tested and no detection routine runs first.
  if (target && distance <= distanceSettings.personalAwarenessDistance && !chase && playerVisible()) pursuePlayer(true);

  if (distance < det.visionDistance && !chase) {
    if (!cautious) {
      SetMarkColor(markerSettings.markerCautionColor);
      cautious = true;
    }
    if (!det.omniVision && target) {
      Vec3 toTarget = target->transform().position() - position;
      // Only the sign matters, so the vector is not normalized. With forward (0, 0, 1), an offset
      // of (3, 0, 1) gives 1, in front, and (3, 0, -1) gives -1, behind. The front thus covers 90
      // degrees to either side.
      isInFront = glm::dot(toTarget, transform().forward());
      if (isInFront > 0 && !chase && det.myEyes) {
        if (playerVisible() && !checkingForPlayer) {
          activateMark();
          // The old routine is stopped before its handle is overwritten, so two detections cannot
          // run side by side.
          StopRoutine(locatePlayer);
          locatePlayer = StartRoutine(detectPlayer());
        }
      }
    }
    // Omnidirectional vision skips the facing test and the detection routine, and calls
    // pursuePlayer even when the player is not visible. This is how a noise within visionDistance
    // draws the agent.
    if (det.omniVision && target) pursuePlayer(playerVisible());
  }

  // A running detection keeps the agent cautious even after the player has stepped out of range.
  if (distance > det.visionDistance && cautious && !checkingForPlayer) {
    cautious = false;
    SetMarkColor(markerSettings.markerUnawareColor);
  }

  if (checkingForPlayer) {
    // Stamps the start once per check; stamping it on each frame would hold the blend below at 0.
    if (!timerReset) {
      startTime = now;
      timerReset = true;
    }
    if (cautious && isInFront > 0 && playerVisible()) {
      if (myBody) lookAtPlayer();
      // 0.5 s into a 2 s reaction gives 0.25, a quarter of the way to the attack colour. A
      // reaction time of 0 goes straight to 1 and avoids the division.
      tempFloater = tempReactionTime > 0 ? math::Clamp01((now - startTime) / tempReactionTime) : 1.0f;
      SetMarkColor(Color::Lerp(markerSettings.markerCautionColor, markerSettings.markerAttackColor, tempFloater));
    }
  }

  // Halting needs sight of the player, while resuming needs only distance, so a hunter still
  // moving behind a wall is not stopped by closeness alone.
  if (distance <= stoppingDistance && chase && playerVisible() && NavSpeed() != 0) SetNavSpeed(0);
  if (distance > stoppingDistance && chase && NavSpeed() != speedSettings.chaseSpeed) SetNavSpeed(speedSettings.chaseSpeed);

  if (attackOk && distance > distanceSettings.attackingDistance) attackOk = false;
  if (chase && !attackOk && distance <= distanceSettings.attackingDistance) attackOk = true;

  if (chase) {
    // Sight cancels the lost-trail countdown. lostTrailCheck lets one loss of sight start one
    // countdown; without it the routine would restart on each unseen frame and never run out.
    if (ChaseSight()) {
      if (myBody) lookAtPlayer();
      canSeePlayer = true;
      StopRoutine(trailCheck);
      lostTrailCheck = false;
    } else {
      canSeePlayer = false;
      if (!lostTrailCheck) {
        lostTrailCheck = true;
        StopRoutine(trailCheck);
        trailCheck = StartRoutine(lostTrailTimeOut());
      }
    }
  } else if (myBody) {
    // lookAtPlayer turns myBody apart from the agent during a chase; afterwards it is set back in
    // line with its parent.
    if (myBody->transform().localEulerAngles().y != 0) myBody->transform().SetLocalEulerAngles(Vec3(0.0f));
  }

  Vec3 move(0.0f);
  // Within the stopping distance the move stays zero, but Move is still called so that the
  // animation amounts settle back to rest.
  if (agent && agent->RemainingDistanceExceeds(agent->stoppingDistance)) move = agent->desiredVelocity();
  Move(move, false, false);

  // The turn heads for rotationTarget but ends only when the rotation matches the guard spot's, so
  // the two must agree.
  if (adjustRotation && guardSpot) {
    Vec3 fwd = aimath::RotateTowards(transform().forward(), rotationTarget, step);
    transform().SetRotation(math::LookRotation(fwd));
    if (math::NearlyEqual(transform().rotation(), guardSpot->transform().rotation())) adjustRotation = false;
  }

  // Computed after its uses above, so the turns of a frame run on the step of the frame before. A
  // rotateSpeed of 5 at 0.02 s gives 0.1.
  step = speedSettings.rotateSpeed * w.deltaTime();
}

bool node_AIMovement::ChaseSight() {
  // A hunter far from the player looks again only every few frames (every fourth beyond
  // 20 m, every eighth beyond 60 m), each on its own frame of the cycle, and holds what it saw
  // last in between: a sighting or a loss of sight a tenth of a second late makes no
  // difference at that range, and a pack hunting one player from across the level would
  // otherwise cast most of the frame's rays. Near the player, and on the first frame of
  // every chase, it looks every frame.
  const uint64_t frame = world().clock().frameCount;
  const uint32_t cycle = distance > kFarSightDistance ? kFarSightFrames : kNearSightFrames;
  // With a cycle of 8 and a phase of 3, looks fall on frames 5, 13 and 21, where frame + 3 divides
  // by 8. A result that is a full cycle old or more is not reused, whatever the phase.
  if (chaseSight_.valid && distance > kNearSightDistance && frame - chaseSight_.frame < cycle &&
      (frame + sightPhase_) % cycle != 0)
    return chaseSight_.seen;
  chaseSight_ = {true, frame, playerVisible()};
  return chaseSight_.seen;
}

void node_AIMovement::Move(Vec3 move, bool /*crouch*/, bool /*jump*/) {
  // Only longer vectors are cut to length 1: slower movement keeps its smaller amounts, and a zero
  // vector is never normalized.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  Vec3 local = transform().InverseTransformDirection(move);
  // The angle from straight ahead: local (1, 0, 1) gives about 0.785 rad, straight ahead gives 0,
  // and so does no movement, so an idle agent does not turn. m_ForwardAmount goes negative when
  // the move points backwards.
  m_TurnAmount = std::atan2(local.x, local.z);
  m_ForwardAmount = local.z;
  ApplyExtraTurnRotation();
  if (myAnim)
    myAnim->UpdateAnimator(m_ForwardAmount, m_TurnAmount, speedSettings.smoothMove, speedSettings.m_AnimSpeedMultiplier);
}

void node_AIMovement::ApplyExtraTurnRotation() {
  // The rate blends with forward movement: 180 standing and 360 moving give 270 at a forward
  // amount of 0.5. Multiplying by the turn angle slows the turn as the agent lines up with its
  // path.
  float turnSpeed = math::Lerp(speedSettings.m_StationaryTurnSpeed, speedSettings.m_MovingTurnSpeed, m_ForwardAmount);
  transform().Rotate(Vec3(0, m_TurnAmount * turnSpeed * world().deltaTime(), 0));
}

void node_AIMovement::lookAtPlayer() {
  if (!myBody || !target) return;
  Vec3 body = myBody->transform().position();
  Vec3 t = target->transform().position();
  // The player's height is replaced by the body's own, so the body turns sideways without tilting
  // up or down.
  Vec3 dir = Vec3(t.x, body.y, t.z) - body;
  Vec3 fwd = aimath::RotateTowards(myBody->transform().forward(), dir, step);
  myBody->transform().SetRotation(math::LookRotation(fwd));
}

// ---- noise ------------------------------------------------------------------------------

void node_AIMovement::OnTriggerStay(Collider& other) {
  // The match is on the object's exact name; renaming the noise object would leave agents deaf to
  // it.
  if (other.gameObject().name != "bang") return;
  detectionSettings.omniVision = true;
  signal = true;
}

void node_AIMovement::OnFixedUpdate() {
  // Contact sets the signal again as long as it lasts, so omniVision ends at a fixed step once no
  // new contact follows. Without a signal the setting is left alone.
  if (!signal) return;
  signal = false;
  detectionSettings.omniVision = false;
}

}  // namespace gorrim
