#pragma once
// Fills the manager registry when it is created: each slot gets the first live component of
// its manager kind among the active scene objects (or absent), and the version key is copied.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class FendrelManager : public Component {
 public:
  // Version key of this build; peers of a network game must hold the same text.
  std::string GameKeyVersion = "first_build";

  void OnCreate() override;
  // Repeats the whole publication (also called by OnCreate).
  void Publish();
};

}  // namespace gorrim
