/*
 * Reduces the agent's flags to one label per frame and logs when the label changes.
 */
#include "game/ai/AIStateLog.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

std::string AIStateLog::Classify(const node_AIMovement& a) const {
  // The first match wins, so a chasing agent never reads as camping.
  if (a.chase) return a.canSeePlayer ? "chasing" : "lost trail";
  if (a.campLastKnownSpot) return "camping";
  if (a.checkingForPlayer) return "checking";
  if (a.cautious) return "cautious";
  bool standing = !a.agent || a.agent->speed == 0;
  if (standing) return "pausing";
  // state_ still holds the previous label, which keeps "returning" alive until another label
  // replaces it.
  if (state_ == "camping" || state_ == "returning") return "returning";
  return "patrolling";
}

void AIStateLog::OnLateUpdate() {
  if (!agent_) agent_ = gameObject().GetComponent<node_AIMovement>();
  if (!agent_) return;
  std::string now = Classify(*agent_);
  if (now == state_) return;
  if (logStateChanges) {
    world().log().Info(fmt::format("{}: {} -> {} (player at {:.1f} m)", gameObject().name, state_.empty() ? "start" : state_, now,
                                   agent_->distance));
  }
  // Stored even with logging off, so state() stays current.
  state_ = std::move(now);
}

}  // namespace gorrim
