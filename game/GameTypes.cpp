#include "game/GameTypes.h"

#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/PlayerManager.h"
#include "game/net/GameClient.h"

namespace gorrim {

void RegisterAllTypes() {
  RegisterNetTypes();
  RegisterPhysicsTypes();
  RegisterSessionTypes();
  RegisterNetSessionTypes();
  RegisterCharacterSystem();
}

}  // namespace gorrim
