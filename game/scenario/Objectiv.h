#pragma once
// Every 2 seconds copies `block` at its position and removes the copy in the same frame, so
// that only the copy's creation handlers run (log line "ASD" each time). The loop runs for the
// component's lifetime; Repeat() starts one more loop beside the running ones.
#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class Objectiv : public Component {
 public:
  static constexpr float kPeriod = 2.0f;
  static constexpr Name kInst = "Inst";

  Ref<GameObject> block;  // template copied on every round; none copies nothing

  void Repeat();
  Routine Inst();

  void OnCreate() override;
};

}  // namespace gorrim
