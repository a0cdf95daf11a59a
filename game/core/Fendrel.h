#pragma once
// The registry of the kit's managers: one non-owning slot per manager kind plus the build's
// version key. Every component reaches the managers through it and tests a slot for
// presence before use; a slot whose manager was destroyed reads as absent.
//
// The slots are state of the current world (several worlds may run in one process), read
// through static accessors:  if (auto* gm = Fendrel::gameManager().get()) gm->Refresh();
// Only FendrelManager writes them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace gorrim {

class GameManager;
class GameServer;
class GameClient;
class CharacterManager;
class ItemManager;
class PlayerManager;
class PlayersManager;
class PlayerSave;
class SceneSave;
class StyleManager;
class CharacterHUDCanvas;

// A registry slot. It holds a weak reference to a component; reading it needs only the
// manager's header at the reading site, so the registry does not depend on the managers.
template <class T>
class FendrelSlot {
 public:
  T* get() const { return static_cast<T*>(ref_.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }
  void Set(Component* c) { ref_ = c; }
  // The manager as an interface it implements (game/core/HudPanels.h), or null: lets a
  // subsystem below the manager's own reach it without the manager's header.
  template <class I>
  I* As() const {
    return dynamic_cast<I*>(ref_.get());
  }

 private:
  Ref<Component> ref_;
};

class Fendrel {
 public:
  Fendrel() = delete;

  static FendrelSlot<GameManager>& gameManager() { return State().gameManager; }
  static FendrelSlot<GameServer>& gameServer() { return State().gameServer; }
  static FendrelSlot<GameClient>& gameClient() { return State().gameClient; }
  static FendrelSlot<CharacterManager>& characterManager() { return State().characterManager; }
  static FendrelSlot<ItemManager>& itemManager() { return State().itemManager; }
  static FendrelSlot<PlayerManager>& playerManager() { return State().playerManager; }
  static FendrelSlot<PlayersManager>& playersManager() { return State().playersManager; }
  static FendrelSlot<PlayerSave>& playerSave() { return State().playerSave; }
  static FendrelSlot<SceneSave>& sceneSave() { return State().sceneSave; }
  static FendrelSlot<StyleManager>& styleManager() { return State().styleManager; }
  static FendrelSlot<CharacterHUDCanvas>& Hud() { return State().Hud; }
  // The build's version key; empty until the first FendrelManager is created.
  static std::string& GameKeyVersion() { return State().GameKeyVersion; }

  // The registry state of one world.
  struct Slots : WorldSystem {
    explicit Slots(World&) {}
    FendrelSlot<GameManager> gameManager;
    FendrelSlot<GameServer> gameServer;
    FendrelSlot<GameClient> gameClient;
    FendrelSlot<CharacterManager> characterManager;
    FendrelSlot<ItemManager> itemManager;
    FendrelSlot<PlayerManager> playerManager;
    FendrelSlot<PlayersManager> playersManager;
    FendrelSlot<PlayerSave> playerSave;
    FendrelSlot<SceneSave> sceneSave;
    FendrelSlot<StyleManager> styleManager;
    FendrelSlot<CharacterHUDCanvas> Hud;
    std::string GameKeyVersion;
  };
  static Slots& State() { return World::Current()->system<Slots>(); }
};

}  // namespace gorrim
