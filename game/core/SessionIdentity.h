#pragma once
// Who the local player is in the session: name, team, the saved identity, the character key
// and the network player id. The session controller (game/net/GameManager) derives from it;
// the characters and the saves below it read it through the registry,
// Fendrel::gameManager().As<SessionIdentity>(), without depending on the session.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class SessionIdentity : public Component {
 public:
  std::string UserName;
  std::string Team;
  std::string UserID;
  std::string CharacterKey;
  std::string PlayerID;
};

}  // namespace gorrim
