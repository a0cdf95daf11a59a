#pragma once
// The scene the game opens after the landing scene (content: the landing scene names it).
// The landing scene sets up the session managers in its first frame; on the frame after it,
// unless the run has taken another road by then (a level started with --play, a hosted or
// joined game, a load already asked for), this asks for `scene`. Quitting a game returns to
// the landing scene and so, through this, to `scene` again. Place it on an object of its own:
// it must not survive scene loads with the session's manager object.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class FirstScene : public Component {
 public:
  std::string scene;

  void OnUpdate() override;

 private:
  int frames_ = 0;
  bool done_ = false;
};

}  // namespace gorrim
