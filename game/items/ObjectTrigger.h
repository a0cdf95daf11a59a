#pragma once
// A use point: something the player looks at and uses that is not an item (doors, storage
// boxes). The look ray's "GetInfo" shows `ActiveText` over the object until the next fixed
// step; the use ray's "Pickup" records the using character, and the use ends (OnExit) once
// that character is farther than `DistanceLimit` from the object.
//
// Caption: in the GUI pass, while shown (CaptionShown), the point (position + Offset) is
// projected through the main camera and the text is drawn in the 200 x 60 rectangle whose
// corner is the projected point (GUI y = screen height - projected y), with the shared label
// style centred. Without a main camera, or while a panel or menu has the pointer (MouseLock
// cleared), nothing is drawn.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterSystem;

class ObjectTrigger : public Component {
 public:
  std::string ActiveText;      // caption while looked at
  float DistanceLimit = 2.0f;  // world units
  Vec3 Offset{0.0f};           // caption position, and added to the user's position in the distance test

  // Hooks of the use, overridden by the concrete use points.
  virtual void OnStay() {}
  virtual void OnExit();
  virtual void GetInfo();
  virtual void Pickup(CharacterSystem* character);

  // The distance test of a use: `user`'s position plus Offset lies within DistanceLimit of
  // this object. A use whose user fails it ends (OnExit).
  bool WithinUse(const CharacterSystem& user) const;

  CharacterSystem* user() const { return characterTemp.get(); }
  bool showingInfo() const { return ShowInfo; }

  void OnUpdate() override { UpdateFunction(); }
  void OnFixedUpdate() override { ShowInfo = false; }
  void OnGui() override;

 protected:
  // The distance tracking of the current use; subclasses with their own per-frame step call it.
  void UpdateFunction();
  // Whether the caption is drawn in this GUI pass: while the look ray finds the object. A use
  // point whose use lasts while the user stays near narrows it to where the use would hold.
  virtual bool CaptionShown() const { return ShowInfo; }

  bool ShowInfo = false;
  Ref<CharacterSystem> characterTemp;
};

}  // namespace gorrim
