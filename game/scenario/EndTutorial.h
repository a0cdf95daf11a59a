#pragma once
// The end of the tutorial: the player walking into this trigger volume, or a button or
// animation event calling MainMenu(), goes back to the menu with a clean scene change. The
// chapter key is not touched.
#include "engine/core/Component.h"

namespace gorrim {

class EndTutorial : public Component {
 public:
  void MainMenu();

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
