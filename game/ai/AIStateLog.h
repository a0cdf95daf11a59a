#pragma once
// Writes the state changes of the agent on the same object to the log at info level
// ("Gorrim: patrolling -> cautious (player at 21.4 m)"), for reading a run's encounter.
// Off unless logStateChanges is set. Reads the agent's flags only; changes nothing.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class node_AIMovement;

class AIStateLog : public Component {
 public:
  bool logStateChanges = false;

  // The state the agent's flags describe: "patrolling", "pausing", "cautious", "checking",
  // "chasing", "lost trail", "camping" or "returning" (after a camp, until the next pause).
  std::string state() const { return state_; }

  void OnLateUpdate() override;

 private:
  std::string Classify(const node_AIMovement& a) const;
  node_AIMovement* agent_ = nullptr;
  std::string state_;
};

}  // namespace gorrim
