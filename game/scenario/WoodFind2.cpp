/*
 * Replaces only the model name that the inherited per-frame update looks up.
 */
#include "game/scenario/WoodFind2.h"

#include "game/scenario/ScenarioNames.h"

namespace gorrim {

std::string_view WoodFind2::ResistedTool() const { return scenario::kHammerModel; }

}  // namespace gorrim
