#pragma once
// The world's input: keys, pointer, fingers, named axes and buttons, the on-screen touch
// layer, scripted timelines and recording.
//
// Frame semantics. Every source (the SDL event pump, a scripted timeline, a test) feeds
// events into a queue between frames or during one; the queue is applied at the very start
// of the next frame (OnFrameBegin), before scene loads, first-frame set-up, fixed steps and
// per-frame hooks. So the state read in any hook of a frame is that frame's state, and
// "pressed this frame" (GetKeyDown, GetButtonDown, ...) holds in every hook of exactly one
// frame. A key pressed and released between two frames is seen down in one frame and up in
// the next: an event that would undo a change already made this frame waits, with the rest
// of the queue behind it, for the next frame.
//
// Game code reads input through the facade functions in namespace gorrim::input below,
// which resolve through World::Current().
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchControls.h"

namespace gorrim {

// The kind of input the player is using: a keyboard and mouse, or a touch screen (the
// on-screen stick, look pad and buttons).
enum class InputKind : uint8_t { KeyboardMouse, Touch };

class Input : public WorldSystem {
 public:
  explicit Input(World& world);
  // Before every other system, so that their frame-begin hooks see this frame's input.
  int order() const override { return -1000; }
  void OnFrameBegin() override;
  void OnSceneBuilt() override;

  // --- keys and pointer buttons ---
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;  // went down this frame
  bool GetKeyUp(KeyCode key) const;    // went up this frame
  bool anyKey() const;                 // some key or pointer button held
  bool anyKeyDown() const;

  // --- named axes and buttons of the keyboard and mouse ---
  // Key axes move toward -1/0/+1 at `sensitivity` units per second (back to rest at
  // `gravity`, snapping through 0 on reversal); pointer axes are this frame's motion times
  // `sensitivity`. An undefined name logs one error and reads 0 / false.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // --- pointer ---
  Vec2 mousePosition() const { return pointer_; }      // pixels, origin bottom-left
  Vec2 pointerDelta() const { return pointerDelta_; }  // motion this frame
  Vec2 mouseScrollDelta() const { return scroll_; }    // wheel motion this frame (y: away)
  // Button 0 primary, 1 secondary, 2 middle; false for any other number.
  bool GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }
  // Whether the cursor is captured for looking around; the windowed runner hides and holds
  // the system cursor while it is set and then feeds relative motion (PointerDelta).
  bool cursorLocked() const { return cursorLocked_; }
  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }

  // --- which kind of input is in use ---
  // The kind of the last input that means a choice: a finger touching, or a touch-layer
  // button pressed or axis deflected, means Touch; a key or mouse button pressed, mouse
  // motion, the wheel, or a keyboard-layer button or axis held by a script means
  // KeyboardMouse. Releases, text and lifting a finger change nothing. Starts as
  // KeyboardMouse; always Touch while forced (the --touch option on a desktop).
  InputKind kind() const { return touchForced_ ? InputKind::Touch : kind_; }
  bool touchInUse() const { return kind() == InputKind::Touch; }
  void ForceTouch(bool on) { touchForced_ = on; }
  bool touchForced() const { return touchForced_; }

  // --- fingers and the touch-control layer ---
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Characters typed this frame (UTF-8).
  const std::string& inputString() const { return text_; }
  const TouchControls& touch() const { return touch_; }

  // --- feeding (queued; applied at the start of the next frame) ---
  void Feed(InputEvent e);
  void PressKey(KeyCode key) { Feed(InputEvent::KeyEvent(key, true)); }
  void ReleaseKey(KeyCode key) { Feed(InputEvent::KeyEvent(key, false)); }
  // Down next frame, up the frame after.
  void TapKey(KeyCode key) { PressKey(key), ReleaseKey(key); }
  // Holds a named button without any of its keys (bots); ORed with the keys.
  void PressButton(std::string name) { Feed(InputEvent::ButtonEvent(std::move(name), true)); }
  void ReleaseButton(std::string name) { Feed(InputEvent::ButtonEvent(std::move(name), false)); }
  // Adds a held value to a named axis, bypassing smoothing (bots); 0 removes it.
  void SetAxis(std::string name, float value) { Feed(InputEvent::AxisEvent(std::move(name), value)); }
  void SetTouchAxis(std::string name, float value) { Feed(InputEvent::TouchAxisEvent(std::move(name), value)); }
  void PressTouchButton(std::string name) { Feed(InputEvent::TouchButtonEvent(std::move(name), true)); }
  void ReleaseTouchButton(std::string name) { Feed(InputEvent::TouchButtonEvent(std::move(name), false)); }
  void TapTouchButton(const std::string& name) { PressTouchButton(name), ReleaseTouchButton(name); }
  void MovePointer(Vec2 position) { Feed(InputEvent::PointerMoveEvent(position)); }
  void MovePointerBy(Vec2 delta) { Feed(InputEvent::PointerDeltaEvent(delta)); }
  void PressPointer(int button = 0) { PressKey(MouseButtonKey(button)); }
  void ReleasePointer(int button = 0) { ReleaseKey(MouseButtonKey(button)); }
  void Click(Vec2 position, int button = 0) { MovePointer(position), PressPointer(button), ReleasePointer(button); }
  void Scroll(float notches) { Feed(InputEvent::ScrollEvent({0, notches})); }
  void BeginTouch(int finger, Vec2 position) { Feed(InputEvent::TouchBeginEvent(finger, position)); }
  void MoveTouch(int finger, Vec2 position) { Feed(InputEvent::TouchMoveEvent(finger, position)); }
  void EndTouch(int finger) { Feed(InputEvent::TouchEndEvent(finger)); }
  void TypeText(std::string text) { Feed(InputEvent::TextEvent(std::move(text))); }
  // Lets go of every key, button, finger and touch control at the start of the next frame
  // (the window lost focus).
  void ReleaseAll();
  size_t queuedEvents() const { return queue_.size(); }

  // --- definitions ---
  const InputMap& map() const { return map_; }
  // The "input" settings block of the project (becomes the base of every scene) or of the
  // scene being built (on top of the project's, for that scene only). Validated whole.
  bool ConfigureProject(const nlohmann::json& block, std::string& error);
  bool ConfigureScene(const nlohmann::json& block, std::string& error);

  // --- scripted input ---
  // Replays `script` from now: each event at its time after the current game time. Refused
  // whole (false, nothing queued) when it names an axis or button this world does not
  // define, or holds a time or value that is not a finite number. Replaces a running one.
  bool Play(ScriptedInput script, std::string& error);
  void StopScript() { script_.reset(); }
  bool scriptRunning() const { return script_.has_value(); }

  // --- recording ---
  // Starts recording every event applied from the next frame on (restarts a running one).
  void StartRecording();
  // The timeline recorded so far; recording stops.
  ScriptedInput StopRecording();
  bool recording() const { return recorder_.has_value(); }

 private:
  enum class Applied { Done, Deferred };
  Applied Apply(const InputEvent& e);
  void InstallMap(InputMap map);
  void UpdateNamedState(float dt);
  // Follows the kind of input in use (kind()).
  void NoteKind(const InputEvent& e);
  void WarnOnce(const char* what, std::string_view name) const;
  bool ValidateScript(const ScriptedInput& s, std::string& error) const;

  struct Playback {
    ScriptedInput script;
    size_t next = 0;
    double start = 0;
  };

  World& world_;
  InputMap base_, map_;
  std::optional<InputMap> pendingScene_;
  // Keys.
  std::array<char, kKeyCodeCount> held_{}, prev_{}, changed_{};
  // Named buttons, parallel to map_.buttons().
  std::vector<char> buttonHeld_, buttonPrev_;
  std::vector<std::string> virtualButtons_;  // held without keys
  std::unordered_set<std::string> virtualChanged_;
  // Named axes, parallel to map_.axes(): smoothed value and injected value.
  std::vector<float> axisValue_, axisInjected_;
  // Pointer and fingers.
  Vec2 pointer_{0, 0}, pointerDelta_{0, 0}, scroll_{0, 0};
  bool cursorLocked_ = false;
  InputKind kind_ = InputKind::KeyboardMouse;
  bool touchForced_ = false;
  std::vector<Touch> touches_;
  std::vector<int> touchChanged_;  // fingers that began or ended this frame
  std::string text_;
  TouchControls touch_;
  std::deque<InputEvent> queue_;
  std::optional<Playback> script_;
  std::optional<InputRecorder> recorder_;
  mutable std::unordered_set<std::string> warned_;
};

// Registers the "input" settings block handler. Idempotent.
void RegisterInputTypes();

// Facades over the current world's Input (no current world: nothing held, zero axes).
namespace input {
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
Vec2 mousePosition();
Vec2 mouseScrollDelta();
Vec2 pointerDelta();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool anyKey();
bool anyKeyDown();
int touchCount();
// The i-th finger; a default Touch when out of range.
Touch GetTouch(int index);
std::string inputString();
// Whether the on-screen touch controls are the input in use (Input::kind).
bool touchInUse();

// The on-screen touch-control layer.
namespace touch {
float GetAxis(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
// Used by the on-screen widgets; applied at the start of the next frame.
void SetAxis(std::string_view name, float deflection);
void PressButton(std::string_view name);
void ReleaseButton(std::string_view name);
}  // namespace touch
}  // namespace input

}  // namespace gorrim
