#pragma once
// When created, gives the renderer of the note object "listok" the material `list2` (the
// note lit once the power is on).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class turnElectry : public Component {
 public:
  Ref<GameObject> list;  // "listok", looked up when created
  std::string list2;     // material name

  void OnCreate() override;
};

}  // namespace gorrim
