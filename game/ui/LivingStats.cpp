/*
 * Reads hunger and thirst by type and field name alone, so nothing here depends on the component's
 * C++ class; Find supplies the component that Read takes.
 */
#include "game/ui/LivingStats.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace gorrim {

Component* LivingStats::Find(GameObject& go) {
  const TypeDescriptor* kind = TypeRegistry::Global().Find("CharacterLiving");
  if (!kind) return nullptr;
  for (const auto& c : go.components())
    if (c->type().IsA(kind)) return c.get();
  return nullptr;
}

bool LivingStats::Read(const Component* living, LivingStats& out) {
  if (!living) return false;
  auto field = [&](const char* name, int32_t& v) {
    const FieldBase* f = living->type().FindField(name);
    if (!f) return false;
    const Json j = f->Write(living);
    // A floating-point or non-numeric field counts as missing rather than being converted.
    if (!j.is_number_integer()) return false;
    v = j.get<int32_t>();
    return true;
  };
  // Filled locally first, so a failed read leaves out untouched.
  LivingStats s;
  if (!field("Hungry", s.Hungry) || !field("HungryMax", s.HungryMax) || !field("Water", s.Water) ||
      !field("WaterMax", s.WaterMax))
    return false;
  out = s;
  return true;
}

}  // namespace gorrim
