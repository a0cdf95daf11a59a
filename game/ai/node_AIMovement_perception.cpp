// node_AIMovement: sight, the start of a chase, alarms to other agents and the timed
// routines of the reaction check, re-targeting, the lost trail, the camp and the wake-up.
#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

namespace {
constexpr float kAlertRadius = 7.0f;
constexpr float kFirstAlertDelay = 0.1f;
// How far back from the eyes a sight line is traced to find a wall the eyes are inside.
constexpr float kInsideWallCheck = 2.0f;
}  // namespace

bool node_AIMovement::playerVisible() {
  const auto& det = detectionSettings;
  if (!target || !det.myEyes) return false;
  Vec3 t = target->transform().position();
  return SightLine(det.myEyes->transform().position(), Vec3(t.x, t.y + det.heightOffset, t.z));
}

bool node_AIMovement::SightLine(const Vec3& eyes, const Vec3& aim) {
  const float reach = detectionSettings.visionDistance;
  const int targetLayer = target->layer();
  // The per-frame loop asks the same question up to five times; nothing it does in between
  // moves a collider, so within one pass an unchanged ray has an unchanged answer.
  SightMemo& m = sightMemo_;
  if (m.valid && m.eyes == eyes && m.aim == aim && m.reach == reach && m.layers == interactionLayers.value &&
      m.targetLayer == targetLayer) {
    hit = m.hit;
    return m.seen;
  }
  auto h = physics::Raycast(eyes, aim - eyes, reach, {interactionLayers});
  hit = h ? AISightHit{h->collider, h->point} : AISightHit{};
  bool seen = h && h->gameObject->layer() == targetLayer;
  if (seen) {
    // A ray that starts inside a wall passes out of it unseen; the first stretch of the line
    // traced back toward the eyes finds the wall they are in (an agent can walk into scenery
    // the navigation mesh does not know about). Walls up to kInsideWallCheck thick. Any
    // blocker on that stretch answers the question, so the trace stops at the first.
    const uint32_t blockers = interactionLayers.value & ~(1u << (targetLayer & 31));
    const Vec3 toHit = h->point - eyes;
    const float along = glm::length(toHit);
    if (blockers != 0 && along > 0) {
      const Vec3 from = eyes + toHit * (std::min(along, kInsideWallCheck) / along);
      if (auto back = physics::LinecastAny(from, eyes, {blockers})) {
        seen = false;
        hit = AISightHit{back->collider, back->point};
      }
    }
  }
  if (inUpdate_) m = SightMemo{true, eyes, aim, reach, interactionLayers.value, targetLayer, hit, seen};
  return seen;
}

void node_AIMovement::pursuePlayer(bool playerInSight) {
  StopRoutine(playerGone);
  chaseSight_.valid = false;  // a new chase looks at once
  if (markerSettings.myMark) {
    SetMarkColor(markerSettings.markerAttackColor);
    activateMark();
  }
  if (advancedSettings.holdGround) stoppingDistance = distance;
  if (detectionSettings.alertOtherAgents) {
    // Each chase start adds one more alarm; the escape cancels them all together.
    InvokeRepeating(kAlertOthers, kFirstAlertDelay, world().random().Range(1.0f, 1.5f));
  }
  cautious = false;
  adjustRotation = false;
  moveToGoalNode = false;
  moveToWanderSpot = false;
  moveToWayPoint = false;
  returnToGuardSpot = false;
  canSeePlayer = playerInSight;
  SetNavSpeed(speedSettings.chaseSpeed);
  chase = true;
  StartRoutine(kUpdatePlayerPos);
}

void node_AIMovement::activateMark() {
  if (!markerSettings.myMark) return;
  if (auto* r = markerSettings.myMark->GetComponent<Renderer>(); r && !r->enabled()) r->SetEnabled(true);
}

void node_AIMovement::alertOthers() {
  std::vector<Collider*> found = physics::OverlapSphere(transform().position(), kAlertRadius, {enemyLayers});
  // Collect first: a receiver may create or destroy colliders while it handles the message.
  std::vector<Ref<GameObject>> receivers;
  for (Collider* c : found)
    if (c->gameObject().CompareTag("Enemy") && &c->gameObject() != &gameObject()) receivers.emplace_back(&c->gameObject());
  for (const Ref<GameObject>& r : receivers)
    if (r) r->SendMessageUpwards(kWakeUp);
}

void node_AIMovement::wakeUp() {
  if (chase || lostTrailCheck || wokenUp) return;
  // Without a player there is nobody to chase (every road into a chase needs the target).
  if (!target) return;
  pursuePlayer(playerVisible());
  StartRoutine(kWakeUpTimeOut);
}

Routine node_AIMovement::wakeUpTimeOut() {
  wokenUp = true;
  co_await WaitForSeconds(advancedSettings.wakeUpTimeOut);
  wokenUp = false;
}

Routine node_AIMovement::detectPlayer() {
  SetNavSpeed(0);
  tempReactionTime = reactionTime;
  checkingForPlayer = true;
  co_await WaitForSeconds(tempReactionTime);
  if (playerVisible()) pursuePlayer(true);
  if (!chase && cautious && !campLastKnownSpot) {
    SetMarkColor(markerSettings.markerCautionColor);
    SetNavSpeed(speedSettings.walkSpeed);
  }
  checkingForPlayer = false;
  timerReset = false;
}

Routine node_AIMovement::updatePlayerPos() {
  if (target) SetDestination(target->transform().position());
  co_await WaitForSeconds(advancedSettings.playerUpdateInterval);
  if (chase) StartRoutine(kUpdatePlayerPos);
}

Routine node_AIMovement::lostTrailTimeOut() {
  co_await WaitForSeconds(detectionSettings.searchTime);
  if (!canSeePlayer) {
    StopRoutine(playerGone);
    playerGone = StartRoutine(playerEscaped());
  }
  lostTrailCheck = false;
}

Routine node_AIMovement::playerEscaped() {
  CancelInvoke();
  SetNavSpeed(0);
  chase = false;
  attackOk = false;
  campLastKnownSpot = true;
  SetMarkColor(markerSettings.markerUnawareColor);
  co_await WaitForSeconds(detectionSettings.campTime);
  campLastKnownSpot = false;
  cautious = false;
  World& w = world();
  if (useNodeWander && !myNodes.empty()) {
    if (!nodeWanderSettings.followSequence)
      goalNode = myNodes[static_cast<size_t>(w.random().Range(0, static_cast<int>(myNodes.size()) - 1))];
    else goalNode = myNodes[static_cast<size_t>(nodeWanderSequenceID) % myNodes.size()];
    moveToGoalNode = true;
    if (goalNode) SetDestination(goalNode->transform().position());
  }
  if (useWayPoints && !wayPointSettings.useWayPointScript) {
    moveToWayPoint = true;
    StartRoutine(wayPointHit(w.random().Range(wayPointSettings.patrolStopTimeLow, wayPointSettings.patrolStopTimeHigh), true));
  }
  if (useWander) moveToWanderSpot = true;
  if (useGuard) {
    returnToGuardSpot = true;
    if (guardSpot) SetDestination(guardSpot->transform().position());
  }
  if (useWander)
    StartRoutine(wanderSpotHit(w.random().Range(wanderSettings.wanderPauseTimeLow, wanderSettings.wanderPauseTimeHigh), false));
  SetNavSpeed(speedSettings.walkSpeed);
}

}  // namespace gorrim
