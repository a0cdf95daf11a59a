#pragma once
// Model-swap zone: while the collider named `zonaname` stays in this trigger volume and the
// marker shows any colour but `Active`, the Gorrim's six alternative models are shown in place
// of his ten normal renderers. The first fixed step after a physics step without such a
// contact brings the normal look back, and every later one reasserts it.
//
// Frame order matters: a fixed step runs OnFixedUpdate before that step's contacts, so a swap
// made by a contact survives the next fixed step (which only clears `signal`) and is undone
// by the one after it.
//
// Expects: a trigger collider on this object, a physics body on one side of the contact, the
// alternative model objects named by `activeskin`..`activeskin6` present when created.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;
class Renderer;
class SkinnedMeshRenderer;

class Gorrimswitch : public Component {
 public:
  static constexpr int kAlternatives = 6;
  static constexpr int kNormalSkins = 10;

  Ref<Renderer> Marker;           // whose material colour is read; none never swaps
  Color Active = Color::Clear();  // marker colour in which the zone stays idle
  bool signal = false;            // a swapping contact happened since the last fixed step
  std::string zonaname;           // object name of the collider that must be in the zone
  std::string activeskin, activeskin2, activeskin3, activeskin4, activeskin5, activeskin6;
  Ref<GameObject> modelactive;  // scratch: the last alternative model looked up
  Ref<SkinnedMeshRenderer> modelactive2, modelactive3, modelactive4, modelactive5, modelactive6, modelactive7;
  Ref<SkinnedMeshRenderer> skin1, skin2, skin3, skin4, skin5, skin6, skin7, skin8, skin9, skin10;

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnTriggerStay(Collider& other) override;

 protected:
  // Called after the renderers have been switched; the sound variant mutes or unmutes here.
  virtual void OnLookChanged(bool /*alternative*/) {}

 private:
  std::array<std::string*, kAlternatives> AlternativeNames();
  std::array<Ref<SkinnedMeshRenderer>*, kAlternatives> Alternatives();
  std::array<Ref<SkinnedMeshRenderer>*, kNormalSkins> NormalSkins();
  void ShowLook(bool alternative);
};

}  // namespace gorrim
