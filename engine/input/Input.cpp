/*
 * Collects input events in a queue and turns them, once per frame, into the state that game code
 * reads. Feed and a playing script fill the queue; OnFrameBegin saves last frame's state, applies
 * events through Apply, then works out named buttons and smoothed axes in UpdateNamedState. Down
 * and up queries compare the current state with the saved one, so their answers hold for a whole
 * frame. Button and axis arrays run parallel to the installed map, which InstallMap replaces
 * together with them. The free functions at the end forward to the current world's Input and give
 * neutral answers when there is no world.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Settings.h"

namespace gorrim {

namespace {

// Far more than any frame's worth of real input; a source that floods the queue is broken.
constexpr size_t kMaxQueuedEvents = 1u << 16;
// Timeline times and frame times are sums of float frame lengths; this absorbs their rounding.
constexpr double kTimeEpsilon = 1e-6;

// Needed before a vector is added to running state: a NaN stored as the pointer position would
// also spoil the delta of the next move.
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Installing the defaults sizes the per-button and per-axis arrays, so named queries work before
// any settings block is read.
Input::Input(World& world) : world_(world), base_(InputMap::Defaults()), touch_(world.log()) { InstallMap(base_); }

// ---- reading ------------------------------------------------------------------------------

bool Input::GetKey(KeyCode key) const {
  // A negative code becomes a huge size_t here, so the single upper bound rejects it as well.
  auto i = static_cast<size_t>(key);
  return i < kKeyCodeCount && held_[i];
}

bool Input::GetKeyDown(KeyCode key) const {
  auto i = static_cast<size_t>(key);
  // True in just the one frame where the key went from up to down, because prev_ is the copy taken
  // before this frame's events.
  return i < kKeyCodeCount && held_[i] && !prev_[i];
}

bool Input::GetKeyUp(KeyCode key) const {
  auto i = static_cast<size_t>(key);
  return i < kKeyCodeCount && !held_[i] && prev_[i];
}

bool Input::anyKey() const {
  // Starts at 1 because Apply refuses key 0, so that slot is never set.
  for (size_t i = 1; i < kKeyCodeCount; ++i)
    if (held_[i]) return true;
  return false;
}

bool Input::anyKeyDown() const {
  for (size_t i = 1; i < kKeyCodeCount; ++i)
    if (held_[i] && !prev_[i]) return true;
  return false;
}

void Input::WarnOnce(const char* what, std::string_view name) const {
  std::string key = std::string(what) + ":" + std::string(name);
  // The set remembers each kind and name pair, so a query made every frame with a misspelt name
  // logs one error and not a stream of them.
  if (!warned_.insert(key).second) return;
  world_.log().Error(std::string("Input ") + what + " \"" + std::string(name) +
                     "\" is not defined; add it to the \"input\" settings block.");
}

float Input::GetAxisRaw(std::string_view name) const {
  int i = map_.FindAxis(name);
  // The comma expression logs and then yields 0, so an undefined axis reads as being at rest.
  if (i < 0) return WarnOnce("axis", name), 0.0f;
  const AxisDefinition& def = map_.axes()[i];
  float v = 0;
  switch (def.source) {
    case AxisSource::Keys: {
      bool pos = std::any_of(def.positive.begin(), def.positive.end(), [&](KeyCode k) { return GetKey(k); });
      bool neg = std::any_of(def.negative.begin(), def.negative.end(), [&](KeyCode k) { return GetKey(k); });
      v = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
      if (def.invert) v = -v;
      // Injected input is added after inversion and so is not inverted itself: a held positive key
      // on an inverted axis gives -1, and with 0.5 injected the result is -0.5.
      return std::clamp(v + axisInjected_[i], -1.0f, 1.0f);
    }
    case AxisSource::PointerX: v = pointerDelta_.x * def.sensitivity; break;
    case AxisSource::PointerY: v = pointerDelta_.y * def.sensitivity; break;
    case AxisSource::ScrollWheel: v = scroll_.y * def.sensitivity; break;
  }
  if (def.invert) v = -v;
  // Pointer and wheel axes are not clamped, as they report the distance moved this frame and may
  // well exceed 1.
  return v + axisInjected_[i];
}

float Input::GetAxis(std::string_view name) const {
  int i = map_.FindAxis(name);
  if (i < 0) return WarnOnce("axis", name), 0.0f;
  // Smoothing exists for key axes only; for the other sources axisValue_ is never updated, so the
  // raw value is the answer.
  if (map_.axes()[i].source != AxisSource::Keys) return GetAxisRaw(name);
  return std::clamp(axisValue_[i] + axisInjected_[i], -1.0f, 1.0f);
}

bool Input::GetButton(std::string_view name) const {
  int i = map_.FindButton(name);
  if (i < 0) return WarnOnce("button", name), false;
  // This was worked out at the start of the frame, so an event fed since then does not show yet.
  return buttonHeld_[i];
}

bool Input::GetButtonDown(std::string_view name) const {
  int i = map_.FindButton(name);
  if (i < 0) return WarnOnce("button", name), false;
  return buttonHeld_[i] && !buttonPrev_[i];
}

bool Input::GetButtonUp(std::string_view name) const {
  int i = map_.FindButton(name);
  if (i < 0) return WarnOnce("button", name), false;
  return !buttonHeld_[i] && buttonPrev_[i];
}

// ---- feeding ------------------------------------------------------------------------------

void Input::Feed(InputEvent e) {
  // At the limit the new event is dropped and those already queued keep their places. Script
  // events are appended directly in OnFrameBegin and do not pass this check.
  if (queue_.size() >= kMaxQueuedEvents) {
    WarnOnce("queue", "overflow");
    return;
  }
  queue_.push_back(std::move(e));
}

void Input::ReleaseAll() {
  // The releases go through the queue like other input, so they take effect at a later
  // OnFrameBegin and follow whatever is already waiting. Releasing a key that is not held changes
  // nothing in Apply, so the loop need not test for it.
  for (size_t i = 1; i < kKeyCodeCount; ++i) Feed(InputEvent::KeyEvent(static_cast<KeyCode>(i), false));
  for (const auto& b : virtualButtons_) Feed(InputEvent::ButtonEvent(b, false));
  for (size_t i = 0; i < map_.axes().size(); ++i)
    if (axisInjected_[i] != 0) Feed(InputEvent::AxisEvent(map_.axes()[i].name, 0));
  for (const auto& b : touch_.buttonNames()) Feed(InputEvent::TouchButtonEvent(b, false));
  for (const auto& a : touch_.axisNames()) Feed(InputEvent::TouchAxisEvent(a, 0));
  for (const auto& t : touches_) Feed(InputEvent::TouchEndEvent(t.fingerId));
}

// ---- the frame ----------------------------------------------------------------------------

void Input::OnFrameBegin() {
  // A scene refused after its settings were read never reaches OnSceneBuilt; drop its map.
  pendingScene_.reset();

  // The copies must be taken before any event is applied; otherwise current and previous state
  // would match and no press or release would ever be seen.
  prev_ = held_;
  changed_.fill(0);
  buttonPrev_ = buttonHeld_;
  virtualChanged_.clear();
  touch_.BeginFrame();
  pointerDelta_ = {0, 0};
  scroll_ = {0, 0};
  text_.clear();
  // An ended touch has now been visible for one frame. Removing it before the queue is applied
  // also lets a deferred touch with the same finger id begin in this frame.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary, t.deltaPosition = {0, 0};
  touchChanged_.clear();

  const double now = world_.clock().frameTime;
  if (script_) {
    auto& events = script_->script.events();
    // Event times count from the moment Play was called: with start 2.0, an event at 0.5 is queued
    // in the first frame whose time reaches 2.5. The loop stops at the first event not yet due, so
    // later entries wait behind it whatever their times.
    while (script_->next < events.size() && script_->start + events[script_->next].time <= now + kTimeEpsilon)
      queue_.push_back(events[script_->next++].event);
    if (script_->next >= events.size()) script_.reset();
  }

  while (!queue_.empty()) {
    // A deferred event stays at the front and holds back everything behind it, which keeps the
    // order of input. If a key goes down and up between two frames, the press is applied now and
    // the release next frame, so both are seen.
    if (Apply(queue_.front()) == Applied::Deferred) break;
    queue_.pop_front();
  }
  // Comes after the queue, so that named buttons and axes reflect the keys changed in this very
  // frame.
  UpdateNamedState(world_.clock().unscaledDeltaTime);
}

// Done means the event is finished with, whether applied or dropped. Deferred means it will be
// passed in again next frame, so a deferring path must return before it changes any state.
Input::Applied Input::Apply(const InputEvent& e) {
  bool keep = true;  // applied (not dropped): recorded
  switch (e.kind) {
    case InputEventKind::Key: {
      auto i = static_cast<size_t>(e.key);
      if (i == 0 || i >= kKeyCodeCount) {
        keep = false;
      } else if (static_cast<bool>(held_[i]) != e.down) {
        if (changed_[i]) return Applied::Deferred;
        held_[i] = e.down;
        changed_[i] = 1;
      }
      break;
    }
    case InputEventKind::Button: {
      if (map_.FindButton(e.name) < 0) {
        WarnOnce("button", e.name);
        keep = false;
        break;
      }
      bool held = Contains(virtualButtons_, e.name);
      if (held == e.down) break;
      // The same rule of one change per frame as for keys, tracked by name because these buttons
      // have no key code.
      if (virtualChanged_.count(e.name)) return Applied::Deferred;
      if (e.down) virtualButtons_.push_back(e.name);
      else std::erase(virtualButtons_, e.name);
      virtualChanged_.insert(e.name);
      break;
    }
    case InputEventKind::Axis: {
      int i = map_.FindAxis(e.name);
      if (i < 0) WarnOnce("axis", e.name);
      keep = i >= 0 && std::isfinite(e.value);
      // Stays in force until another event for this axis replaces it; the start of a frame does
      // not clear it.
      if (keep) axisInjected_[i] = e.value;
      break;
    }
    case InputEventKind::TouchAxis: keep = std::isfinite(e.value) && touch_.SetAxis(e.name, e.value); break;
    case InputEventKind::TouchButton: {
      auto c = touch_.SetButton(e.name, e.down);
      if (c == TouchControls::Change::Conflict) return Applied::Deferred;
      keep = c == TouchControls::Change::Applied;
      break;
    }
    case InputEventKind::PointerMove:
      keep = Finite(e.vec);
      // Deltas add up over the frame: from x = 10, moves to 13 and then 12 give 3 - 1 = 2. The
      // delta must be taken before pointer_ is overwritten.
      if (keep) pointerDelta_ += e.vec - pointer_, pointer_ = e.vec;
      break;
    case InputEventKind::PointerDelta:
      keep = Finite(e.vec);
      // Relative motion adds to the delta but leaves the pointer position where it was.
      if (keep) pointerDelta_ += e.vec;
      break;
    case InputEventKind::Scroll:
      keep = Finite(e.vec);
      if (keep) scroll_ += e.vec;
      break;
    case InputEventKind::TouchBegin:
    case InputEventKind::TouchMove:
    case InputEventKind::TouchEnd: {
      if (!Finite(e.vec)) {
        keep = false;
        break;
      }
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
      bool changedNow = std::find(touchChanged_.begin(), touchChanged_.end(), e.id) != touchChanged_.end();
      if (e.kind == InputEventKind::TouchEnd) {
        if (it == touches_.end() || it->phase == TouchPhase::Ended) {
          keep = false;
        } else {
          if (changedNow) return Applied::Deferred;  // began this frame: let it be seen once
          it->phase = TouchPhase::Ended;
          touchChanged_.push_back(e.id);
        }
      } else if (it == touches_.end()) {
        if (e.kind == InputEventKind::TouchMove) {
          keep = false;
        } else {
          touches_.push_back({e.id, e.vec, {0, 0}, TouchPhase::Began});
          touchChanged_.push_back(e.id);
        }
      } else if (it->phase == TouchPhase::Ended) {
        // A move for an ended finger is stale and dropped, while a new begin must wait until the
        // ended touch has been removed.
        if (e.kind == InputEventKind::TouchMove) keep = false;
        else return Applied::Deferred;  // the same finger again: next frame
      } else {
        it->deltaPosition += e.vec - it->position;
        it->position = e.vec;
        // A touch that began this frame stays Began even if it also moved, so readers do not miss
        // its start; the movement still shows in its delta.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      }
      break;
    }
    case InputEventKind::Text: text_ += e.name; break;
  }
  // Dropped events neither switch the input kind nor enter a recording, and a deferred one gets
  // here only in the frame that applies it.
  if (keep) NoteKind(e);
  if (keep && recorder_) recorder_->Record(world_.clock().frameTime, e);
  return Applied::Done;
}

// Tracks which kind of device was used last. Releases and axes returning to 0 do not count, so
// letting go of a key after touching the screen does not switch back to keyboard and mouse.
void Input::NoteKind(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::Key:
    case InputEventKind::Button:
      if (e.down) kind_ = InputKind::KeyboardMouse;
      break;
    case InputEventKind::Axis:
      if (e.value != 0.0f) kind_ = InputKind::KeyboardMouse;
      break;
    case InputEventKind::PointerMove:
    case InputEventKind::PointerDelta:
    case InputEventKind::Scroll: kind_ = InputKind::KeyboardMouse; break;
    case InputEventKind::TouchButton:
      if (e.down) kind_ = InputKind::Touch;
      break;
    case InputEventKind::TouchAxis:  // a widget letting go sets 0: no choice in that
      if (e.value != 0.0f) kind_ = InputKind::Touch;
      break;
    case InputEventKind::TouchBegin: kind_ = InputKind::Touch; break;
    case InputEventKind::TouchMove:
    case InputEventKind::TouchEnd:
    case InputEventKind::Text: break;
  }
}

void Input::UpdateNamedState(float dt) {
  const auto& buttons = map_.buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool held = Contains(virtualButtons_, buttons[i].name);
    // A named button is held while any one source holds it, so releasing one of two held keys does
    // not produce a button-up.
    for (KeyCode k : buttons[i].keys) held = held || GetKey(k);
    buttonHeld_[i] = held;
  }
  const auto& axes = map_.axes();
  for (size_t i = 0; i < axes.size(); ++i) {
    const AxisDefinition& def = axes[i];
    if (def.source != AxisSource::Keys) continue;
    bool pos = std::any_of(def.positive.begin(), def.positive.end(), [&](KeyCode k) { return GetKey(k); });
    bool neg = std::any_of(def.negative.begin(), def.negative.end(), [&](KeyCode k) { return GetKey(k); });
    float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    if (def.invert) target = -target;
    float& v = axisValue_[i];
    if (target != 0) {
      // With snap, reversing direction starts again from 0. At 0.8 with target -1, sensitivity 3
      // and dt 0.1, the result is -0.3; without snap it is 0.5.
      if (def.snap && v != 0 && (v > 0) != (target > 0)) v = 0;
      // For key axes sensitivity is a rate in units per second, unlike the plain multiplier it is
      // for pointer axes; gravity is the matching rate back to 0.
      v = math::MoveTowards(v, target, def.sensitivity * dt);
    } else {
      v = math::MoveTowards(v, 0.0f, def.gravity * dt);
    }
  }
}

// ---- definitions --------------------------------------------------------------------------

void Input::InstallMap(InputMap map) {
  // Carries state over by name, because an index may mean a different button in the new map. A
  // button held across the change keeps both its current and previous state, so the swap itself
  // causes no false press. Names new to the map start released and at 0.
  std::vector<char> held(map.buttons().size(), 0), prev(map.buttons().size(), 0);
  for (size_t i = 0; i < map.buttons().size(); ++i)
    if (int old = map_.FindButton(map.buttons()[i].name); old >= 0 && static_cast<size_t>(old) < buttonHeld_.size())
      held[i] = buttonHeld_[old], prev[i] = buttonPrev_[old];
  std::vector<float> value(map.axes().size(), 0.0f), injected(map.axes().size(), 0.0f);
  for (size_t i = 0; i < map.axes().size(); ++i)
    if (int old = map_.FindAxis(map.axes()[i].name); old >= 0 && static_cast<size_t>(old) < axisValue_.size())
      value[i] = axisValue_[old], injected[i] = axisInjected_[old];
  // Must happen while the new map is still in `map`. A virtual press whose button is gone could no
  // longer be released, since Apply refuses undefined names.
  std::erase_if(virtualButtons_, [&](const std::string& b) { return map.FindButton(b) < 0; });
  map_ = std::move(map);
  buttonHeld_ = std::move(held);
  buttonPrev_ = std::move(prev);
  axisValue_ = std::move(value);
  axisInjected_ = std::move(injected);
  touch_.SetNames(map_.touchAxes(), map_.touchButtons());
}

bool Input::ConfigureProject(const nlohmann::json& block, std::string& error) {
  // Works on a copy built from the defaults, so a refused block leaves both base_ and the
  // installed map untouched.
  InputMap m = InputMap::Defaults();
  if (!m.Apply(block, error)) return false;
  base_ = m;
  InstallMap(std::move(m));
  return true;
}

bool Input::ConfigureScene(const nlohmann::json& block, std::string& error) {
  InputMap m = base_;
  if (!m.Apply(block, error)) return false;
  // Only parked here, so the running map stays in use until OnSceneBuilt; the next OnFrameBegin
  // discards it if that call never comes.
  pendingScene_ = std::move(m);
  return true;
}

void Input::OnSceneBuilt() {
  // A scene without its own block goes back to the project's map, so definitions from the scene
  // before it do not linger. base_ is copied, as later scenes build on it.
  InstallMap(pendingScene_ ? std::move(*pendingScene_) : base_);
  pendingScene_.reset();
}

// ---- scripts and recording ----------------------------------------------------------------

bool Input::ValidateScript(const ScriptedInput& s, std::string& error) const {
  const auto& events = s.events();
  for (size_t n = 0; n < events.size(); ++n) {
    const InputEvent& e = events[n].event;
    std::string problem;
    auto k = static_cast<size_t>(e.key);
    // Numbers are checked for every kind of event, even one that does not use them. The first
    // problem found is the one reported, with the event's index counted from 0.
    if (!std::isfinite(events[n].time) || events[n].time < 0) problem = "the time is not a finite number of seconds from 0";
    else if (!std::isfinite(e.value) || !Finite(e.vec)) problem = "a value is not a finite number";
    else if (e.kind == InputEventKind::Key && (k == 0 || k >= kKeyCodeCount)) problem = "it names no key";
    else if (e.kind == InputEventKind::Button && map_.FindButton(e.name) < 0)
      problem = "the button \"" + e.name + "\" is not defined";
    else if (e.kind == InputEventKind::Axis && map_.FindAxis(e.name) < 0) problem = "the axis \"" + e.name + "\" is not defined";
    else if (e.kind == InputEventKind::TouchButton && !touch_.HasButton(e.name))
      problem = "the touch button \"" + e.name + "\" is not defined";
    else if (e.kind == InputEventKind::TouchAxis && !touch_.HasAxis(e.name))
      problem = "the touch axis \"" + e.name + "\" is not defined";
    if (!problem.empty()) return error = "input timeline refused: event " + std::to_string(n) + ": " + problem, false;
  }
  return true;
}

bool Input::Play(ScriptedInput script, std::string& error) {
  // Names are checked against the map installed now, and one bad event refuses the whole script,
  // leaving any script already playing in place.
  if (!ValidateScript(script, error)) return false;
  // Replaces a script that is still playing. Nothing is applied yet: even an event at time 0 waits
  // for the next OnFrameBegin.
  script_ = Playback{std::move(script), 0, world_.clock().frameTime};
  return true;
}

// Starting again while recording discards what was recorded so far and restarts the clock of the
// recording.
void Input::StartRecording() { recorder_.emplace(world_.clock().frameTime); }

ScriptedInput Input::StopRecording() {
  if (!recorder_) return {};
  ScriptedInput out = recorder_->Take();
  recorder_.reset();
  return out;
}

// ---- registration and facades -------------------------------------------------------------

void RegisterInputTypes() {
  SettingsRegistry::Global().Register(
      "input", [](World& w, const nlohmann::json& block, SettingsScope scope, std::string& error) {
        // Project settings take effect at once, while a scene's settings wait for the scene to be
        // built.
        Input& in = w.system<Input>();
        return scope == SettingsScope::Project ? in.ConfigureProject(block, error) : in.ConfigureScene(block, error);
      });
}

namespace input {

namespace {
// Looked up on each call and not cached, so the functions below follow a change of the current
// world.
Input* Current() {
  World* w = World::Current();
  return w ? &w->system<Input>() : nullptr;
}
}  // namespace

// One line per accessor (laid out by hand):
// clang-format off
bool GetKey(KeyCode key) { auto* in = Current(); return in && in->GetKey(key); }
bool GetKeyDown(KeyCode key) { auto* in = Current(); return in && in->GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { auto* in = Current(); return in && in->GetKeyUp(key); }
float GetAxis(std::string_view name) { auto* in = Current(); return in ? in->GetAxis(name) : 0.0f; }
float GetAxisRaw(std::string_view name) { auto* in = Current(); return in ? in->GetAxisRaw(name) : 0.0f; }
bool GetButton(std::string_view name) { auto* in = Current(); return in && in->GetButton(name); }
bool GetButtonDown(std::string_view name) { auto* in = Current(); return in && in->GetButtonDown(name); }
bool GetButtonUp(std::string_view name) { auto* in = Current(); return in && in->GetButtonUp(name); }
Vec2 mousePosition() { auto* in = Current(); return in ? in->mousePosition() : Vec2{0, 0}; }
Vec2 mouseScrollDelta() { auto* in = Current(); return in ? in->mouseScrollDelta() : Vec2{0, 0}; }
Vec2 pointerDelta() { auto* in = Current(); return in ? in->pointerDelta() : Vec2{0, 0}; }
bool GetMouseButton(int b) { auto* in = Current(); return in && in->GetMouseButton(b); }
bool GetMouseButtonDown(int b) { auto* in = Current(); return in && in->GetMouseButtonDown(b); }
bool GetMouseButtonUp(int b) { auto* in = Current(); return in && in->GetMouseButtonUp(b); }
bool anyKey() { auto* in = Current(); return in && in->anyKey(); }
bool anyKeyDown() { auto* in = Current(); return in && in->anyKeyDown(); }
int touchCount() { auto* in = Current(); return in ? in->touchCount() : 0; }
Touch GetTouch(int index) {
  auto* in = Current();
  // The index is checked here, so a bad one returns a default Touch and never reads past the list.
  if (!in || index < 0 || index >= in->touchCount()) return {};
  return in->touches()[index];
}
std::string inputString() { auto* in = Current(); return in ? in->inputString() : std::string(); }
bool touchInUse() { auto* in = Current(); return in && in->touchInUse(); }
// clang-format on

namespace touch {
// One line per touch accessor (laid out by hand):
// clang-format off
float GetAxis(std::string_view name) { auto* in = Current(); return in ? in->touch().GetAxis(name) : 0.0f; }
bool GetButton(std::string_view name) { auto* in = Current(); return in && in->touch().GetButton(name); }
bool GetButtonDown(std::string_view name) { auto* in = Current(); return in && in->touch().GetButtonDown(name); }
bool GetButtonUp(std::string_view name) { auto* in = Current(); return in && in->touch().GetButtonUp(name); }
// clang-format on
void SetAxis(std::string_view name, float deflection) {
  // Without a current world the call does nothing, so a press made then is lost and not kept for
  // later.
  if (auto* in = Current()) in->SetTouchAxis(std::string(name), deflection);
}
void PressButton(std::string_view name) {
  if (auto* in = Current()) in->PressTouchButton(std::string(name));
}
void ReleaseButton(std::string_view name) {
  if (auto* in = Current()) in->ReleaseTouchButton(std::string(name));
}
}  // namespace touch

}  // namespace input

}  // namespace gorrim
