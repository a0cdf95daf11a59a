#pragma once
// Hides its own renderer 0.5 seconds after creation.
#include "engine/core/Component.h"

namespace gorrim {

class quickDisable : public Component {
 public:
  static constexpr float kDelay = 0.5f;

  void OnCreate() override;

 private:
  Routine HideLater();
};

}  // namespace gorrim
