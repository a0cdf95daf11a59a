#pragma once
// The scripted player's routes through the game (docs/house.md lists their checkpoints):
//   "house"    : menu -> chapter 1 -> key 1 -> door 1 -> seen, chased and caught by the
//                Gorrim -> the session spawns the player again.
//   "basement" : menu -> chapter 1 -> hall drawer -> key 2 -> door 2 -> basement entrance
//                (chapter 2 unlocked, back in the menu) -> chapter 2 started.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/bots/BotRoute.h"

namespace gorrim {

class BotRoutes {
 public:
  static std::vector<std::string> Names();
  // The route of that name, or none.
  static std::optional<BotRoute> Make(std::string_view name);
};

}  // namespace gorrim
