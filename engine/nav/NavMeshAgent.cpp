/*
 * Forwards movement requests to the Navigation system and answers queries from state kept in the
 * agent. The link `nav_` is set in OnEnable and cleared in OnDisable; outside that span the calls
 * refuse or give a neutral value. Only CalculatePath then looks the system up itself, since it
 * needs no registered agent.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace gorrim {

void NavMeshAgent::OnEnable() {
  nav_ = &world().system<Navigation>();
  nav_->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (nav_) nav_->Unregister(*this);
  nav_ = nullptr;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!nav_) {
    world().log().Warning("SetDestination on '" + gameObject().Path() + "' refused: the agent is disabled.");
    return false;
  }
  return nav_->RequestPath(*this, target);
}

Vec3 NavMeshAgent::destination() const { return hasPath_ ? target_ : simPos_; }

float NavMeshAgent::remainingDistance() const {
  if (!nav_) return 0.0f;
  uint64_t frame = world().clock().frameCount;
  // `remainingVersion_` starts at the largest value and `pathVersion_` at 0, so the first call
  // computes; afterwards a new frame or path version makes the stored distance stale.
  if (remainingFrame_ != frame || remainingVersion_ != pathVersion_) {
    remaining_ = nav_->RemainingDistance(*this);
    remainingFrame_ = frame;
    remainingVersion_ = pathVersion_;
  }
  return remaining_;
}

bool NavMeshAgent::RemainingDistanceExceeds(float distance) const {
  // A disabled agent counts as having 0 left, so this is true only for a negative `distance`.
  if (!nav_) return 0.0f > distance;
  const bool known = remainingFrame_ == world().clock().frameCount && remainingVersion_ == pathVersion_;
  // A small margin keeps rounding in the path's sum of segments from deciding.
  if (!known && nav_->StraightDistanceToEnd(*this) > distance + 1e-3f) return true;
  return remainingDistance() > distance;
}

Vec3 NavMeshAgent::desiredVelocity() const { return nav_ ? nav_->AgentVelocity(*this, true) : Vec3(0.0f); }
Vec3 NavMeshAgent::velocity() const { return nav_ ? nav_->AgentVelocity(*this, false) : Vec3(0.0f); }
bool NavMeshAgent::pathPending() const { return nav_ && nav_->AgentPathPending(*this); }

bool NavMeshAgent::Warp(const Vec3& position) { return nav_ && nav_->WarpAgent(*this, position); }

void NavMeshAgent::ResetPath() {
  if (nav_) nav_->ResetAgentPath(*this);
}

Vec3 NavMeshAgent::nextPosition() const { return simPos_ + Vec3(0, baseOffset, 0); }

bool NavMeshAgent::CalculatePath(const Vec3& target, NavMeshPath& path) const {
  const Navigation* nav = nav_ ? nav_ : world().findSystem<Navigation>();
  if (!nav) {
    path.Clear();
    return false;
  }
  // Outside the crowd the start comes from the Transform, lowered by `baseOffset` because paths
  // run on the mesh.
  Vec3 from = crowdIndex_ >= 0 ? simPos_ : transform().position() - Vec3(0, baseOffset, 0);
  return nav->CalculatePath(from, target, areaMask, path);
}

}  // namespace gorrim
