#pragma once
// A prop that removes the object named "DDoor3" when it touches it (a breakable door part
// knocked out by a thrown object).
#include "engine/core/Component.h"

namespace gorrim {

class DoorOpen3 : public Component {
 public:
  static constexpr const char* kTarget = "DDoor3";

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace gorrim
