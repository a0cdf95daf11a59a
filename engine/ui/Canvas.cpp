#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace gorrim {

void Canvas::OnEnable() { world().system<UiSystem>(); }

}  // namespace gorrim
