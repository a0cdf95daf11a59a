#pragma once
// One change of input state, as the SDL event pump, a scripted timeline, a recorder or a
// test feeds it to a world's Input system. Events are queued and applied at the start of the
// next frame.
#include <cstdint>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace gorrim {

enum class InputEventKind : uint8_t {
  Key,           // `key` (a keyboard key or pointer button) goes down or up (`down`)
  Button,        // keyboard-layer named button `name` held or released without a key (bots)
  Axis,          // keyboard-layer named axis `name` gets an injected value `value` (0 removes it)
  TouchButton,   // touch-layer button `name` pressed or released (`down`)
  TouchAxis,     // touch-layer axis `name` set to `value` (joystick deflection, -1..1)
  PointerMove,   // pointer moves to `vec` (pixels, origin bottom-left); the move adds to the delta
  PointerDelta,  // relative pointer motion `vec` with the position unchanged (captured cursor)
  Scroll,        // scroll wheel motion `vec` (y: notches away from the user)
  TouchBegin,    // finger `id` touches at `vec`
  TouchMove,     // finger `id` moves to `vec`
  TouchEnd,      // finger `id` lifts
  Text,          // characters typed (`name` holds the UTF-8 text)
};

struct InputEvent {
  InputEventKind kind = InputEventKind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;
  std::string name;
  float value = 0;
  Vec2 vec{0, 0};
  int id = 0;

  static InputEvent Make(InputEventKind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
  }
  static InputEvent KeyEvent(KeyCode k, bool down) {
    InputEvent e = Make(InputEventKind::Key);
    e.key = k, e.down = down;
    return e;
  }
  static InputEvent Named(InputEventKind kind, std::string n, bool down, float v = 0) {
    InputEvent e = Make(kind);
    e.name = std::move(n), e.down = down, e.value = v;
    return e;
  }
  static InputEvent Positioned(InputEventKind kind, Vec2 p, int id = 0) {
    InputEvent e = Make(kind);
    e.vec = p, e.id = id;
    return e;
  }
  static InputEvent ButtonEvent(std::string n, bool down) { return Named(InputEventKind::Button, std::move(n), down); }
  static InputEvent AxisEvent(std::string n, float v) { return Named(InputEventKind::Axis, std::move(n), false, v); }
  static InputEvent TouchButtonEvent(std::string n, bool down) { return Named(InputEventKind::TouchButton, std::move(n), down); }
  static InputEvent TouchAxisEvent(std::string n, float v) { return Named(InputEventKind::TouchAxis, std::move(n), false, v); }
  static InputEvent TextEvent(std::string text) { return Named(InputEventKind::Text, std::move(text), false); }
  static InputEvent PointerMoveEvent(Vec2 p) { return Positioned(InputEventKind::PointerMove, p); }
  static InputEvent PointerDeltaEvent(Vec2 d) { return Positioned(InputEventKind::PointerDelta, d); }
  static InputEvent ScrollEvent(Vec2 d) { return Positioned(InputEventKind::Scroll, d); }
  static InputEvent TouchBeginEvent(int id, Vec2 p) { return Positioned(InputEventKind::TouchBegin, p, id); }
  static InputEvent TouchMoveEvent(int id, Vec2 p) { return Positioned(InputEventKind::TouchMove, p, id); }
  static InputEvent TouchEndEvent(int id) { return Positioned(InputEventKind::TouchEnd, {0, 0}, id); }

  bool operator==(const InputEvent&) const = default;
};

}  // namespace gorrim
