#pragma once
// Named axes and buttons: which keys and pointer motions drive them, and the names the
// on-screen touch layer offers.
//
// The defaults are the usual desktop bindings ("Horizontal" A/D and the arrows, "Jump"
// Space, "Fire1" Mouse0 or LeftControl, ...). An "input" settings block overrides them:
//
//   "input": {
//     "axes": {
//       "Horizontal": {"negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"],
//                      "sensitivity": 3, "gravity": 3, "snap": true},
//       "Mouse X":    {"source": "pointerX", "sensitivity": 0.1}
//     },
//     "buttons": {"Jump": ["Space"], "Use": ["F", "Return"]},
//     "touch":   {"axes": ["Steer"], "buttons": ["Crouch"]}
//   }
//
// An axis or button given in the block replaces the definition of that name (or adds one);
// touch names are added to the defaults. Apply() validates the whole block first and changes
// nothing when any part is wrong.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/KeyCode.h"

namespace gorrim {

enum class AxisSource : uint8_t {
  Keys,         // -1 / 0 / +1 from the negative and positive keys, smoothed in GetAxis
  PointerX,     // horizontal pointer motion this frame, in pixels, times sensitivity
  PointerY,     // vertical pointer motion (up positive)
  ScrollWheel,  // vertical scroll this frame, in notches, times sensitivity
};

struct AxisDefinition {
  std::string name;
  AxisSource source = AxisSource::Keys;
  std::vector<KeyCode> negative, positive;
  // Keys: units per second toward the pressed direction (sensitivity) and back to rest
  // (gravity); snap jumps to 0 when the opposite direction is pressed. Pointer and wheel:
  // scale applied to the motion.
  float sensitivity = 3.0f;
  float gravity = 3.0f;
  bool snap = true;
  bool invert = false;
};

struct ButtonDefinition {
  std::string name;
  std::vector<KeyCode> keys;
};

class InputMap {
 public:
  static InputMap Defaults();

  // Merges an "input" settings block over this map; false with a message (and no change)
  // when the block is invalid.
  bool Apply(const nlohmann::json& block, std::string& error);

  const std::vector<AxisDefinition>& axes() const { return axes_; }
  const std::vector<ButtonDefinition>& buttons() const { return buttons_; }
  const std::vector<std::string>& touchAxes() const { return touchAxes_; }
  const std::vector<std::string>& touchButtons() const { return touchButtons_; }

  // Index into axes()/buttons()/touch lists, or -1.
  int FindAxis(std::string_view name) const;
  int FindButton(std::string_view name) const;
  int FindTouchAxis(std::string_view name) const;
  int FindTouchButton(std::string_view name) const;

  void SetAxis(AxisDefinition def);
  void SetButton(ButtonDefinition def);
  void AddTouchAxis(std::string name);
  void AddTouchButton(std::string name);

 private:
  std::vector<AxisDefinition> axes_;
  std::vector<ButtonDefinition> buttons_;
  std::vector<std::string> touchAxes_;
  std::vector<std::string> touchButtons_;
};

}  // namespace gorrim
