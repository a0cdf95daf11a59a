#pragma once
// A board the hammer cannot break (see WoodFind).
#include "game/scenario/WoodFind.h"

namespace gorrim {

class WoodFind2 : public WoodFind {
 protected:
  std::string_view ResistedTool() const override;
};

}  // namespace gorrim
