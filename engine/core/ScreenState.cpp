/*
 * Changes a world's screen size as a pair: both sides are checked before either is stored, so
 * refusing 0x720 leaves the old size whole.
 */
#include "engine/core/ScreenState.h"

#include <fmt/format.h>

namespace gorrim {

bool ScreenState::SetSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxScreenSize || height > kMaxScreenSize) {
    world_.log().Error(fmt::format("Screen size {}x{} refused: each side must be 1..{} pixels.", width, height, kMaxScreenSize));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace gorrim
