#include "game/core/FendrelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Fendrel.h"

namespace gorrim {

namespace {

// First live component whose type is `typeName` or derives from it, among the active scene
// objects in creation order. Manager kinds built by other subsystems are found by their
// registered names, so the registry does not depend on those subsystems; a kind that is not
// part of this program is simply absent.
Component* FirstOfKind(World& world, const char* typeName) {
  const TypeDescriptor* kind = TypeRegistry::Global().Find(typeName);
  if (!kind) return nullptr;
  for (GameObject* o : world.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (Component* c = o->GetComponent(*kind)) return c;
  }
  return nullptr;
}

}  // namespace

void FendrelManager::OnCreate() { Publish(); }

void FendrelManager::Publish() {
  World& w = world();
  World::Scope scope(w);
  Fendrel::Slots& s = Fendrel::State();
  s.gameManager.Set(FirstOfKind(w, "GameManager"));
  s.gameServer.Set(FirstOfKind(w, "GameServer"));
  s.gameClient.Set(FirstOfKind(w, "GameClient"));
  s.characterManager.Set(FirstOfKind(w, "CharacterManager"));
  s.itemManager.Set(FirstOfKind(w, "ItemManager"));
  s.playerManager.Set(FirstOfKind(w, "PlayerManager"));
  s.playersManager.Set(FirstOfKind(w, "PlayersManager"));
  s.playerSave.Set(FirstOfKind(w, "PlayerSave"));
  s.sceneSave.Set(FirstOfKind(w, "SceneSave"));
  s.styleManager.Set(FirstOfKind(w, "StyleManager"));
  s.Hud.Set(FirstOfKind(w, "CharacterHUDCanvas"));
  s.GameKeyVersion = GameKeyVersion;
}

}  // namespace gorrim
