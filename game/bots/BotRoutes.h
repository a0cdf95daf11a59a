#pragma once
// The scripted player's routes through the game (docs/house.md lists their checkpoints),
// played through input alone (BotActions):
//   "house"    : menu -> chapter 1 -> the in-game menu and back -> key 1 taken, held through
//                the shortcut bar and thrown at its lock -> door 1 -> seen, chased and caught
//                by the Gorrim -> the session spawns the player again.
//   "basement" : menu -> chapter 1 -> hall drawer -> key 2 -> door 2 -> basement entrance
//                (chapter 2 unlocked, back in the menu) -> chapter 2 started -> the pause
//                menu's "Main menu".
//   "touch"    : the same start by taps, then key 1 taken with the on-screen stick, look pad
//                and Use button.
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
