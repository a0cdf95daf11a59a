#pragma once
// Removes its own object 12 seconds after creation (a delayed call of DeleteObject by name).
#include "engine/core/Component.h"
#include "engine/core/Name.h"

namespace gorrim {

class DeletedGorrim : public Component {
 public:
  static constexpr float kLifetime = 12.0f;
  static constexpr Name kDeleteObject = "DeleteObject";

  // Removes this component's object at the end of the frame.
  void DeleteObject();

  void OnCreate() override;
};

}  // namespace gorrim
