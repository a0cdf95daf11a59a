#pragma once
// A volume that arms itself late: its own collider is disabled when created and enabled at
// the first fixed step at which the accumulated step time is strictly greater than `maxsec`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CooldownEnter : public Component {
 public:
  float maxsec = 0;  // seconds before the collider is enabled

  float elapsed() const { return sec; }

  void OnCreate() override;
  void OnFixedUpdate() override;

 private:
  float sec = 0;
  Ref<Collider> col;
};

}  // namespace gorrim
