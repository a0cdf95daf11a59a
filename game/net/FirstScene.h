#pragma once
// The scene the game opens at start-up after the landing scene (content: the landing scene
// names it). The landing scene sets up the session managers in its first frame; on the frame
// after it, unless the run has taken another road by then (a level started with --play, a
// hosted or joined game, a load already asked for), this asks for `scene`. Only when the
// landing scene is the world's first scene: coming back to it later (a quit game, a lost
// connection) stays on the landing page. Place it on an object of its own: it must not
// survive scene loads with the session's manager object.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class FirstScene : public Component {
 public:
  std::string scene;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  int frames_ = 0;
  bool done_ = false;
};

}  // namespace gorrim
