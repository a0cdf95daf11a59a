/*
 * Runs the registration function of each engine service and game module in one fixed sequence,
 * giving a program a single call that fills the type registry.
 */
#include "game/GameTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/nav/NavTypes.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "game/ai/AiTypes.h"
#include "game/characters/CharacterControlTypes.h"
#include "game/characters/CharacterTypes.h"
#include "game/items/InteractTypes.h"
#include "game/items/ItemTypes.h"
#include "game/items/StorageTypes.h"
#include "game/menus/CharacterCreatorTypes.h"
#include "game/menus/MainMenuManager.h"
#include "game/net/GameClient.h"
#include "game/net/PlayerManager.h"
#include "game/save/PlayerSave.h"
#include "game/scenario/ScenarioTypes.h"
#include "game/ui/GameUiTypes.h"
#include "game/vehicles/VehicleTypes.h"

namespace gorrim {

// Some functions run more than once: RegisterAiTypes itself calls the physics, nav, animation,
// render, audio, input and vehicle registrations, so each of these must tolerate repetition.
void RegisterAllTypes() {
  // Engine services first: game types derive from and refer to them.
  RegisterInputTypes();
  RegisterAudioTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterNavTypes();
  RegisterNetTypes();
  RegisterPhysicsTypes();
  RegisterSessionTypes();
  RegisterNetSessionTypes();
  RegisterSaveTypes();
  RegisterAiTypes();
  RegisterScenarioTypes();
  // The vehicle types are already present here, because RegisterAiTypes registers them before its
  // own.
  RegisterVehicleTypes();
  RegisterCharacterTypes();
  RegisterCharacterControlTypes();
  RegisterItemTypes();
  RegisterInteractTypes();
  RegisterStorageTypes();
  RegisterGameUiTypes();
  RegisterMenuTypes();
  RegisterCharacterCreatorTypes();
}

}  // namespace gorrim
