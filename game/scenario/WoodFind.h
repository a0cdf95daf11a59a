#pragma once
// A board the shovel cannot break: while the shovel's first-person model exists, the hit
// marker of this object multiplies every hit by 0, otherwise by 1. WoodFind2 does the same
// for the hammer.
//
// Expects: a HitMark on this object.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class HitMark;

class WoodFind : public Component {
 public:
  Ref<HitMark> hitmark;  // its own, taken when created

  void OnCreate() override;
  void OnUpdate() override;

 protected:
  // The held tool's model that does no damage to this board.
  virtual std::string_view ResistedTool() const;
};

}  // namespace gorrim
