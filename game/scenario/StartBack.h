#pragma once
// Switches on the UI image of its own object when created.
#include "engine/core/Component.h"

namespace gorrim {

class StartBack : public Component {
 public:
  void OnCreate() override;
};

}  // namespace gorrim
