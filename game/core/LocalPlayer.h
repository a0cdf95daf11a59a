#pragma once
// The character the local player plays, once it has been spawned. The player manager
// (game/net/PlayerManager) derives from it; the characters below it read it through the
// registry, Fendrel::playerManager().As<LocalPlayer>(), without depending on the session.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class CharacterSystem;

class LocalPlayer : public Component {
 public:
  Ref<CharacterSystem> playingCharacter;
};

}  // namespace gorrim
