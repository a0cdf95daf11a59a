#pragma once
// The menu's intro slides. On the very first launch (no "firslaunch" key) the skip button is
// hidden, "first" is stored under "firslaunch" and the log line "первый запуск" is written;
// on later launches the skip button is shown for 23 seconds (TimeClose). The intro plays once
// per start of the game: when the menu scene loads again in the same run, the slides and the
// skip button are hidden at once (Skip) and nothing is stored or logged.
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;

class FirstLaunch : public Component {
 public:
  static constexpr float kSkipOffered = 23.0f;  // seconds the skip button stays on later launches
  static constexpr Name kTimeClose = "TimeClose";

  Ref<GameObject> skipper;  // the skip button
  Ref<GameObject> slider1, slider2, slider3;

  // Hides the three slides and the skip button.
  void Skip();
  // Deletes every stored key: the next start counts as a first launch again.
  void SaveDateDelete();
  // Waits 23 s, then hides the skip button if it still exists.
  Routine TimeClose();

  void OnCreate() override;

  // State of one run of the game (the world lives as long as the run).
  struct Run : WorldSystem {
    explicit Run(World&) {}
    bool introPlayed = false;
  };
};

}  // namespace gorrim
