#pragma once
// Removes the Gorrim's spawner ("Gorrim Spawn") once his dead body
// ("GorrimBodyRorivivEd_die(Clone)") lies in the scene. Both are looked up every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class GorrimKil : public Component {
 public:
  void OnUpdate() override;

 private:
  Ref<GameObject> gorrimSpawn;
  Ref<GameObject> gorrimdie;
};

}  // namespace gorrim
