#pragma once
// The blurred, translucent background behind menus and the inventory. Placing it in a scene
// gives game code a switch to find and enable: while one is enabled on an active object the
// render system's background blur is on.
#include "engine/core/Component.h"

namespace gorrim {

class BackgroundBlur : public Component {
 public:
  float strength = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace gorrim
