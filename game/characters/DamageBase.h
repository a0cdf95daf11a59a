#pragma once
// Base of things that deal damage on their own (projectiles, explosions): who fired them,
// so that the hits they make are credited to that character and spare its team.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class DamageBase : public Component {
 public:
  std::string OwnerID;    // ID of the character that fired it; empty when unknown
  std::string OwnerTeam;  // Team of that character; empty for none
};

}  // namespace gorrim
