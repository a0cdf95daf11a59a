#pragma once
// Shows the children of its object exactly while the touch controls are the input in use
// (Input::kind: a touch screen, or --touch on a desktop) and hides them while a keyboard and
// mouse are. Placed on the root of the on-screen controls, so a desktop player sees none of
// them and a phone player sees them all.
#include "engine/core/Component.h"

namespace gorrim {

class TouchOnly : public Component {
 public:
  void OnCreate() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace gorrim
