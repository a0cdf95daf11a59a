#pragma once
// Furniture the Gorrim breaks by walking into it: every entry of an "Enemy"-tagged object
// into this trigger volume takes 40 hit points, with no lower bound. Death, its message and
// the dead replacement are the inherited DamageManager behaviour of the next frame.
#include "game/characters/DamageManager.h"

namespace gorrim {

class GorrimHp : public DamageManager {
 public:
  static constexpr int32_t kDamagePerEntry = 40;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
