#pragma once
// Registers what the interaction, held-item and projectile tests build: the engine services'
// components and the interaction types (with the item and character types under them).
#include "engine/anim/AnimationTypes.h"
#include "engine/audio/Audio.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "game/characters/CharacterControlTypes.h"
#include "game/items/InteractTypes.h"
#include "game/net/PlayerManager.h"

namespace gorrim::test {

inline void RegisterInteractTestTypes() {
  RegisterNetTypes();
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterSessionTypes();
  RegisterCharacterControlTypes();
  RegisterInteractTypes();
}

}  // namespace gorrim::test
