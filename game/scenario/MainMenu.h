#pragma once
// The game's menu buttons: startGame() loads the scene at build index `level` with a plain
// scene change; exitGame() quits the application.
#include <cstdint>

#include "engine/core/Component.h"

namespace gorrim {

class MainMenu : public Component {
 public:
  int32_t level = 0;  // build index of the scene startGame loads

  // A build index outside the build list is refused with a log line; nothing changes.
  void startGame();
  void exitGame();
};

}  // namespace gorrim
