#pragma once
// Turns SDL's keyboard, mouse, touch and text events into the input layer's events.
//
// Keys are mapped by their physical position (SDL scancodes), so movement keys sit where
// the player's hands expect on any keyboard layout. Positions become pixels of the
// drawable surface with the origin at the lower left, as the input layer and the cameras
// expect. Mouse events SDL synthesises from touches are dropped: the finger is reported
// once, as a touch. While the cursor is captured, motion arrives as relative deltas.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL_events.h>

#include "engine/input/InputEvent.h"

namespace gorrim {

class SdlInputMapper {
 public:
  // Window size in points and drawable size in pixels (they differ on high-DPI screens).
  void SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Appends the input events of `e` to `out`. `cursorCaptured` selects relative motion.
  void Map(const SDL_Event& e, bool cursorCaptured, std::vector<InputEvent>& out);

  // The key at a scancode, or None for keys the game does not use.
  static KeyCode KeyForScancode(SDL_Scancode code);

  // Fingers currently down.
  size_t fingersDown() const { return fingers_.size(); }

 private:
  Vec2 FromWindow(float x, float y) const;
  int FingerId(SDL_FingerID f, bool allocate);

  int windowW_ = 1280, windowH_ = 720, drawW_ = 1280, drawH_ = 720;
  // SDL's finger ids are large and device-specific; the game sees small ids from 0, each
  // reused once its finger lifts.
  std::unordered_map<SDL_FingerID, int> fingers_;
};

}  // namespace gorrim
