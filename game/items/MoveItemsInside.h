#pragma once
// A zone of the house: when one of the five items a note asks for (the grenade box, the
// flashlight, the chair, the flask or the binoculars, as copies dropped in the level) enters
// it, the note's renderer takes the material `listokNew` (the note looks ticked off). The
// note and the items are looked up by their copy names when the zone starts; those absent
// then are never matched.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class MoveItemsInside : public Component {
 public:
  static constexpr const char* kNoteName = "listok(Clone)";
  static constexpr std::array<const char*, 5> kItemNames{"Granade_Drop(Clone)", "flashlight(Clone)", "Chair_Drop(Clone)",
                                                         "flask(Clone)", "Binocoulars(Clone)"};

  std::string listokNew;  // material asset name

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Ref<GameObject> listok;
  std::array<Ref<GameObject>, 5> items;
};

}  // namespace gorrim
