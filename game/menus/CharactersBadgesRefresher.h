#pragma once
// Reloads the lobby's character list each time its object is shown (the list page).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterCreatorCanvas;

class CharactersBadgesRefresher : public Component {
 public:
  Ref<CharacterCreatorCanvas> characterCreator;
  void OnEnable() override;
};

}  // namespace gorrim
