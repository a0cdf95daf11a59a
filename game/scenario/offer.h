#pragma once
// Hides `ObjectOff` when created.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class offer : public Component {
 public:
  Ref<GameObject> ObjectOff;

  void OnCreate() override;
};

}  // namespace gorrim
