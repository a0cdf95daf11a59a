#include "game/scenario/ScenarioTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/scenario/Bang.h"

namespace gorrim {

void RegisterScenarioTypes() { TypeRegistry::Global().Register<Bang>("Bang"); }

}  // namespace gorrim
