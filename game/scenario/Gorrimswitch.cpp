/*
 * Switches between two sets of renderers from physics callbacks. A matching contact shows the
 * alternative set and raises `signal`; the fixed update lowers it again or, finding it down,
 * restores the normal set. Both paths go through ShowLook, which ends in the hook for subclasses.
 */
#include "game/scenario/Gorrimswitch.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace gorrim {

// Index i here pairs with index i in Alternatives(): `activeskin` fills `modelactive2` and
// `activeskin6` fills `modelactive7`, so both orders must stay in step.
std::array<std::string*, Gorrimswitch::kAlternatives> Gorrimswitch::AlternativeNames() {
  return {&activeskin, &activeskin2, &activeskin3, &activeskin4, &activeskin5, &activeskin6};
}

std::array<Ref<SkinnedMeshRenderer>*, Gorrimswitch::kAlternatives> Gorrimswitch::Alternatives() {
  return {&modelactive2, &modelactive3, &modelactive4, &modelactive5, &modelactive6, &modelactive7};
}

std::array<Ref<SkinnedMeshRenderer>*, Gorrimswitch::kNormalSkins> Gorrimswitch::NormalSkins() {
  return {&skin1, &skin2, &skin3, &skin4, &skin5, &skin6, &skin7, &skin8, &skin9, &skin10};
}

void Gorrimswitch::OnCreate() {
  auto names = AlternativeNames();
  auto slots = Alternatives();
  for (int i = 0; i < kAlternatives; ++i) {
    // An empty name skips the lookup and leaves a null slot, which ShowLook passes over.
    GameObject* model = names[i]->empty() ? nullptr : world().Find(*names[i]);
    modelactive = model;
    *slots[i] = model ? model->GetComponent<SkinnedMeshRenderer>() : nullptr;
  }
}

void Gorrimswitch::ShowLook(bool alternative) {
  for (auto* skin : NormalSkins())
    if (*skin) (*skin)->SetEnabled(!alternative);
  for (auto* model : Alternatives())
    if (*model) (*model)->SetEnabled(alternative);
  OnLookChanged(alternative);
}

void Gorrimswitch::OnTriggerStay(Collider& other) {
  // Returning early does not raise `signal`, so unless another contact does, the normal look
  // returns.
  if (!Marker || Marker->material().color == Active) return;
  if (other.gameObject().name != zonaname) return;
  ShowLook(true);
  signal = true;
}

void Gorrimswitch::OnFixedUpdate() {
  if (!signal) ShowLook(false);
  signal = false;
}

}  // namespace gorrim
