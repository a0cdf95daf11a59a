#include "game/GameTypes.h"

#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/characters/CharacterTypes.h"
#include "game/core/PlayerManager.h"
#include "game/items/ItemTypes.h"
#include "game/net/GameClient.h"

namespace gorrim {

void RegisterAllTypes() {
  RegisterNetTypes();
  RegisterPhysicsTypes();
  RegisterSessionTypes();
  RegisterNetSessionTypes();
  RegisterCharacterTypes();
  RegisterItemTypes();
}

}  // namespace gorrim
