/*
 * Smooths frame times into a frame-rate label, rewritten on each update.
 */
#include "game/menus/bl_FramesPerSecondsPro.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace gorrim {

void bl_FramesPerSecondsPro::OnUpdate() {
  Text* text = FPSText.get();
  if (!text) return;
  deltaTime_ += (world().deltaTime() - deltaTime_) * 0.1f;
  // Avoids dividing by zero before any time has passed.
  if (deltaTime_ <= 0) return;
  text->text = fmt::format("{:.0f} FPS", std::round(1.0f / deltaTime_));
}

}  // namespace gorrim
