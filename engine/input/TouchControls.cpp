/*
 * Keeps the values of named touch axes and the held state of named buttons in arrays that run
 * parallel to the name lists. BeginFrame must run before a frame's changes: it saves the held
 * states as the previous ones, and the down and up queries compare the two. A button may change
 * state once per frame, and a second change is handed back to the caller as a conflict.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gorrim {

int TouchControls::IndexOf(const std::vector<std::string>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

void TouchControls::WarnOnce(const char* what, std::string_view name) const {
  // The kind is part of the key, so an axis and a button of the same name are each reported once.
  std::string key = std::string(what) + ":" + std::string(name);
  if (!warned_.insert(key).second) return;
  log_->Error(std::string("Touch control ") + what + " \"" + std::string(name) +
              "\" is not defined; add it to \"touch\" in the \"input\" settings block.");
}

float TouchControls::GetAxis(std::string_view name) const {
  int i = IndexOf(axisNames_, name);
  if (i < 0) return WarnOnce("axis", name), 0.0f;
  return axes_[i];
}

bool TouchControls::GetButton(std::string_view name) const {
  int i = IndexOf(buttonNames_, name);
  if (i < 0) return WarnOnce("button", name), false;
  return held_[i];
}

bool TouchControls::GetButtonDown(std::string_view name) const {
  int i = IndexOf(buttonNames_, name);
  if (i < 0) return WarnOnce("button", name), false;
  return held_[i] && !prev_[i];
}

bool TouchControls::GetButtonUp(std::string_view name) const {
  int i = IndexOf(buttonNames_, name);
  if (i < 0) return WarnOnce("button", name), false;
  return !held_[i] && prev_[i];
}

void TouchControls::SetNames(const std::vector<std::string>& axes, const std::vector<std::string>& buttons) {
  // The new arrays are filled before the name lists are replaced, because the lookups need the old
  // names to find the old positions. Names not seen before start at zero.
  std::vector<float> newAxes(axes.size(), 0.0f);
  for (size_t i = 0; i < axes.size(); ++i)
    if (int old = IndexOf(axisNames_, axes[i]); old >= 0) newAxes[i] = axes_[old];
  std::vector<char> held(buttons.size(), 0), prev(buttons.size(), 0), changed(buttons.size(), 0);
  for (size_t i = 0; i < buttons.size(); ++i)
    if (int old = IndexOf(buttonNames_, buttons[i]); old >= 0)
      held[i] = held_[old], prev[i] = prev_[old], changed[i] = changed_[old];
  axisNames_ = axes;
  buttonNames_ = buttons;
  axes_ = std::move(newAxes);
  held_ = std::move(held);
  prev_ = std::move(prev);
  changed_ = std::move(changed);
}

void TouchControls::BeginFrame() {
  prev_ = held_;
  std::fill(changed_.begin(), changed_.end(), 0);
}

bool TouchControls::SetAxis(std::string_view name, float value) {
  int i = IndexOf(axisNames_, name);
  if (i < 0) return WarnOnce("axis", name), false;
  axes_[i] = std::clamp(value, -1.0f, 1.0f);
  return true;
}

TouchControls::Change TouchControls::SetButton(std::string_view name, bool down) {
  int i = IndexOf(buttonNames_, name);
  if (i < 0) return WarnOnce("button", name), Change::Unknown;
  // Asking for the state the button already has succeeds even after a change this frame, so this
  // test comes before the conflict test.
  if (static_cast<bool>(held_[i]) == down) return Change::Applied;
  // For a press and release in one frame, the press is applied and the release conflicts, which
  // leaves the press visible until the next frame.
  if (changed_[i]) return Change::Conflict;
  held_[i] = down;
  changed_[i] = 1;
  return Change::Applied;
}

void TouchControls::ReleaseAll() {
  // prev_ is left alone, so buttons held at the start of the frame now answer true to GetButtonUp.
  std::fill(held_.begin(), held_.end(), 0);
  std::fill(axes_.begin(), axes_.end(), 0.0f);
}

}  // namespace gorrim
