#pragma once
// Forces the player's grid on its own object to rebuild once when created, by switching the
// loader off and on again (its enable step rebuilds).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GUIPlayerItemLoader;

class UpdateInventory : public Component {
 public:
  Ref<GUIPlayerItemLoader> inventory;

  void OnCreate() override;
};

}  // namespace gorrim
