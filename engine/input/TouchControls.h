#pragma once
// State of the on-screen touch-control layer: its named axes (joystick deflections) and
// buttons, kept apart from the keyboard's axes and buttons of the same names ("Horizontal"
// here is the walking stick, not the A/D keys).
//
// The on-screen widgets change this state through the Input system (SetTouchAxis,
// PressTouchButton, ...), so changes are queued and applied at the start of a frame like
// every other input; "pressed this frame" then holds for exactly that frame.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gorrim {

class Log;

class TouchControls {
 public:
  explicit TouchControls(Log& log) : log_(&log) {}

  // Deflection of the axis in -1..1; 0 for an axis nobody set. An undefined name logs one
  // error and reads 0.
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  bool HasAxis(std::string_view name) const { return IndexOf(axisNames_, name) >= 0; }
  bool HasButton(std::string_view name) const { return IndexOf(buttonNames_, name) >= 0; }
  const std::vector<std::string>& axisNames() const { return axisNames_; }
  const std::vector<std::string>& buttonNames() const { return buttonNames_; }

  // --- used by the Input system ---
  // Installs the layer's names, keeping the state of names that stay.
  void SetNames(const std::vector<std::string>& axes, const std::vector<std::string>& buttons);
  void BeginFrame();
  // False when the axis is unknown (logged once).
  bool SetAxis(std::string_view name, float value);
  enum class Change { Applied, Unknown, Conflict };
  // Conflict: the button already changed state this frame; the caller applies it next frame.
  Change SetButton(std::string_view name, bool down);
  void ReleaseAll();

 private:
  static int IndexOf(const std::vector<std::string>& list, std::string_view name);
  void WarnOnce(const char* what, std::string_view name) const;

  Log* log_;
  std::vector<std::string> axisNames_, buttonNames_;
  std::vector<float> axes_;
  std::vector<char> held_, prev_, changed_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace gorrim
