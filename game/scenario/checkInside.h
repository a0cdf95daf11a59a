#pragma once
// When the player walks into this trigger volume, gives the renderer of `list` the
// material `check`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class checkInside : public Component {
 public:
  Ref<GameObject> list;
  std::string check;  // material name

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
