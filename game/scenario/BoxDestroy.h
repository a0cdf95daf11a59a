#pragma once
// A box that breaks the window: on collision with the object "okno", removes that object.
#include "engine/core/Component.h"

namespace gorrim {

class BoxDestroy : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace gorrim
