#pragma once
// The address and port of a direct connection, typed into two text fields drawn over the
// object's rectangle (address on the upper half, port on the lower one); they edit the host's
// `IPServer` and `Port`. A port text that is not a whole number from 1 to 65535 (being
// edited, say) leaves `Port` as it was and shows the field in red.
#include <string>

#include "engine/core/Component.h"

namespace gorrim {

class LobbyAddressField : public Component {
 public:
  void OnGui() override;

 private:
  std::string portText_;
  bool portShown_ = false;
};

}  // namespace gorrim
