#pragma once
// The lobby's list of hosted games, as the master server last answered: row i (a button in
// `Rows`, its first text the caption) shows host i as its game name, a blank and its
// addresses, and is hidden when there is no such host; `Status` reads "Refreshing.." while the
// query runs and "No game Found" when the answer holds none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;
class Text;

class LobbyHostList : public Component {
 public:
  std::vector<Ref<GameObject>> Rows;
  Ref<Text> Status;

  void OnUpdate() override;
};

}  // namespace gorrim
