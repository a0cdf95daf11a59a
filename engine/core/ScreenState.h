#pragma once
// The screen of a world: its size in pixels and the cursor flags. The windowed runner sets
// the size from the window's drawable; without a window it stays at the default. Rendering,
// the GUI and the retained UI read it (through Screen); it lives in the core so that none of
// them depends on another for it.
#include "engine/core/World.h"

namespace gorrim {

class ScreenState : public WorldSystem {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr int kMaxScreenSize = 16384;

  explicit ScreenState(World& world) : world_(world) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Sizes of 1..kMaxScreenSize pixels; anything else is refused (false, logged).
  bool SetSize(int width, int height);
  bool lockCursor = false;
  bool cursorVisible = true;

 private:
  World& world_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace gorrim
