#pragma once
// The hand-over when the player goes to sleep: when created it removes the player object,
// enables the collider of the object "PictureClose" and removes its own object, in that
// order. Each step is skipped when its object is missing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class SleepUp : public Component {
 public:
  void OnCreate() override;

 private:
  Ref<GameObject> player;
  Ref<Collider> Picture;
};

}  // namespace gorrim
