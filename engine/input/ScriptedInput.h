#pragma once
// A timeline of input events at game times, replayed into a world's Input system by bots,
// demos and tests, and written by InputRecorder.
//
// Times are seconds after the moment the timeline is attached (Input::Play). Each event is
// applied in the first frame whose game time is at or after its time, in timeline order;
// a press and a release of the same key at one time land in two consecutive frames.
//
// File format (JSON; docs/input.md lists every form):
//
//   {"version": 1, "events": [
//     {"time": 0.5, "key": "W", "action": "down"},
//     {"time": 1.5, "key": "W", "action": "up"},
//     {"time": 2.0, "key": "E", "action": "tap"},
//     {"time": 2.0, "touchButton": "Shoot", "action": "down"},
//     {"time": 2.0, "touchAxis": "Vertical", "value": 1},
//     {"time": 2.5, "pointer": [320, 240]},
//     {"time": 2.5, "mouseButton": 0, "action": "tap"}
//   ]}
//
// A timeline is validated whole: an unknown key name, a time that is negative or not a
// number, a value that is not finite or any unknown field refuses the whole file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputEvent.h"

namespace gorrim {

struct TimedInputEvent {
  double time = 0;
  InputEvent event;
  bool operator==(const TimedInputEvent&) const = default;
};

class ScriptedInput {
 public:
  // nullopt with a message naming the event and field when anything is wrong.
  static std::optional<ScriptedInput> FromJson(const nlohmann::json& j, std::string& error);
  static std::optional<ScriptedInput> FromText(std::string_view text, std::string& error);
  static std::optional<ScriptedInput> FromFile(const std::filesystem::path& path, std::string& error);

  nlohmann::json ToJson() const;
  std::string ToText() const;
  // Writes through a temporary file and a rename, so a crash never leaves half a file.
  bool SaveFile(const std::filesystem::path& path, std::string& error) const;

  // Building in code. Events are kept in time order (stable for equal times).
  ScriptedInput& Add(double time, InputEvent e);
  ScriptedInput& Key(double time, KeyCode key, bool down) { return Add(time, InputEvent::KeyEvent(key, down)); }
  // Down at `time`, up one frame later.
  ScriptedInput& TapKey(double time, KeyCode key);
  ScriptedInput& Button(double time, std::string name, bool down) {
    return Add(time, InputEvent::ButtonEvent(std::move(name), down));
  }
  ScriptedInput& Axis(double time, std::string name, float v) { return Add(time, InputEvent::AxisEvent(std::move(name), v)); }
  ScriptedInput& TouchButton(double time, std::string name, bool down) {
    return Add(time, InputEvent::TouchButtonEvent(std::move(name), down));
  }
  ScriptedInput& TapTouchButton(double time, std::string name);
  ScriptedInput& TouchAxis(double time, std::string name, float v) {
    return Add(time, InputEvent::TouchAxisEvent(std::move(name), v));
  }
  ScriptedInput& Pointer(double time, Vec2 position) { return Add(time, InputEvent::PointerMoveEvent(position)); }
  ScriptedInput& MouseButton(double time, int button, bool down) { return Key(time, MouseButtonKey(button), down); }
  // Pointer to `position`, then button down, then up in the next frame.
  ScriptedInput& Click(double time, Vec2 position, int button = 0);

  const std::vector<TimedInputEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // Time of the last event (0 when empty).
  double duration() const { return events_.empty() ? 0.0 : events_.back().time; }

  bool operator==(const ScriptedInput&) const = default;

 private:
  std::vector<TimedInputEvent> events_;
};

}  // namespace gorrim
