#pragma once
// An object removed when something with the tag `m_Tag` enters its trigger.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class DestroyOnTrigger : public Component {
 public:
  std::string m_Tag = "Player";

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
