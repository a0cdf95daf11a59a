#pragma once
// A prop that removes the object named "DDoor2" when it touches it (a breakable door part
// knocked out by a thrown object).
#include "engine/core/Component.h"

namespace gorrim {

class DoorOpen2 : public Component {
 public:
  static constexpr const char* kTarget = "DDoor2";

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace gorrim
