#pragma once
// The screen of the current world: its size in pixels and the cursor flags. Reads fall back
// to the defaults (1280 x 720, cursor free and visible) when nothing set them.
namespace gorrim {

class Screen {
 public:
  static int width();
  static int height();
  static bool lockCursor();
  static void SetLockCursor(bool on);
  static bool cursorVisible();
  static void SetCursorVisible(bool on);
};

}  // namespace gorrim
