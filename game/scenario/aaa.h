#pragma once
// A test button: onclick() goes to "test_map" with a plain scene change.
#include "engine/core/Component.h"

namespace gorrim {

class aaa : public Component {
 public:
  void onclick();
};

}  // namespace gorrim
