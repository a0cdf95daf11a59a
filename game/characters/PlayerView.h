#pragma once
// Tells a character's controller which first-person camera is its view, and makes that camera
// the window's view while this character is the one the local player plays (the player
// manager's playingCharacter): a scene camera tagged "MainCamera" gives way to it and takes
// the view back when the character goes or stops being played. Its model (the body the other
// players see) is hidden while it is played here, so the view does not look out of it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class FPSCamera;

class PlayerView : public Component {
 public:
  Ref<FPSCamera> FPScamera;  // the first FPSCamera among the children when unset
  Ref<GameObject> Model;     // the body drawn for the other players; none when unset

  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void ReleaseView();
  void ShowModel(bool shown);

  int modelShown_ = -1;  // -1 until the first update sets it
};

}  // namespace gorrim
