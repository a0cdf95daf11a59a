#pragma once
// The jump scare: Skibidi(), called by a button or an animation event, goes to the
// "Screamer" scene with a clean scene change.
#include "engine/core/Component.h"

namespace gorrim {

class Screamer : public Component {
 public:
  void Skibidi();
};

}  // namespace gorrim
