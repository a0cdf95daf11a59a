#pragma once
// The settings of look sensitivity and the frame-rate display, and erasing all stored data.
//
// Stored keys: "sensdata" (float, the level 1..5; absent: level 3) and "showfps" (present with
// the value 1: the frame-rate display is on; absent: off). Every frame the level is written to
// both look axes of the scene's first-person controller (looked up until found), which both
// input components (keyboard and mouse, touch) look through:
//   level        1     2     3    4    5
//   sensitivity  0.15  0.25  0.4  0.5  0.6   (times LookScale)
// Any other level leaves the controller as it is. LookScale converts the table to this
// engine's look units: with 37.5, level 3 gives the controller's own tuned 15.
//
// The stored keys are the one truth when several settings components live at once (the
// HUD's own, which applies the level in every level and shows the frame-rate counter, and
// the pause menu's settings panel): each frame a component takes a stored level or frame-rate
// switch that differs from the one it last read or wrote, so a change made through one is
// followed by the others instead of being overwritten by them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class FPSController;
class GameObject;
class Slider;
class Text;

class SensMaster : public Component {
 public:
  float sensx = 3;
  Ref<Slider> slider, slider2;
  Ref<FPSController> player;
  Ref<Text> textshow, textshow2;
  bool mode = false;
  Ref<GameObject> textfps;  // the frame-rate display
  Ref<GameObject> confirm;  // the "erase all data?" question, shown by AskDeletePrefs
  float LookScale = 37.5f;

  // The look sensitivity of `level` before LookScale, or a negative number for no level.
  static float LevelSensitivity(float level);

  void Sensitivity(float levelsens);
  void Sensitivity2(float levelsens);
  void Showfps();
  // Shows the confirmation; its "Yes" calls DeletePrefs, its "No" CancelDeletePrefs.
  void AskDeletePrefs();
  void CancelDeletePrefs();
  void DeletePrefs();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void FollowStore();
  void ShowLevel();

  float storedSens_ = -1;  // the stored level last read or written; -1 none
  bool storedFps_ = false;
};

// The music volume of its own sound source, 1 with every new component, never stored.
class VolumeSettings : public Component {
 public:
  void SetVolume(float vol) { musicVolume_ = vol; }
  float musicVolume() const { return musicVolume_; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<class AudioSource> audioSrc_;
  float musicVolume_ = 1;
};

}  // namespace gorrim
