#pragma once
// The save of placed objects, per level: every few seconds the catalog identifier, unique
// identifier, position and rotation of each object carrying an ObjectPlacing go into four
// parallel lists under the level's name (L + "OBJID", "OBJUID", "OBJPOS", "OBJROT"); when
// the session's level has loaded (LevelLoaded, called by the session controller) they are
// created again through the item catalog. Only the authoritative peer (offline or host)
// saves and restores; the host's networked creation reaches the clients.
//
// Restoring skips an entry whose unique identifier is already carried by an object in the
// scene: placed objects survive level loads, and a level visited twice in one session would
// otherwise get a second copy of each. A rotation that is missing or not a usable quaternion
// restores as the identity; a position with fewer than three numbers as the origin.
//
// Published in the registry as Fendrel::sceneSave() (registered as "SceneSave").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class ItemManager;

class SceneSave : public Component {
 public:
  bool AutoSave = true;
  float SaveInterval = 3;       // seconds between saves
  bool ClearEveryplay = false;  // a level loads without its saved objects (they stay stored)

  // Stores the four lists of the loaded level (offline or host), in one store transaction.
  void SaveObjectPlacing();
  // Creates the loaded level's saved objects (offline or host, with a catalog).
  void LoadObjectPlacing();
  // Empties the identifier, position and rotation lists of the loaded level; the unique
  // identifiers stay.
  void ClearObjectPlacing();
  // Unless ClearEveryplay: LoadObjectPlacing.
  void LevelLoaded();

  void OnStart() override;
  void OnUpdate() override;

 private:
  bool Authoritative() const;
  Ref<ItemManager> itemManager_;
  float timeTemp_ = 0;
};

}  // namespace gorrim
