/*
 * Turns JSON timelines into a time-ordered list of input events and writes such lists out as JSON;
 * code can also build the list call by call. Loading runs from FromFile through FromText to
 * FromJson, which passes the array elements to ReadEvent and gives up at the first failure, so a
 * partly read timeline is never returned. Saving goes through ToText and ToJson to EventToJson.
 * Both loading and building keep events in ascending time, with equal times in the order they were
 * given. A tap is stored as a press and a release with the same time, so it depends on that order.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace gorrim {

namespace {

using Json = nlohmann::json;

constexpr double kMaxTime = 1e7;  // seconds; anything later is a broken file, not a long demo
constexpr size_t kMaxEvents = 1000000;
// 64 MiB, compared with the size on disk before any of the content is read into memory.
constexpr uintmax_t kMaxFileBytes = 64u << 20;

// ReadEvent requires exactly one of these fields per event. Its last branch takes whatever the
// earlier ones did not as "text", so a new entry here also needs a branch there.
const char* const kSubjects[] = {"key",     "mouseButton",  "button", "touchButton", "axis", "touchAxis",
                                 "pointer", "pointerDelta", "scroll", "touch",       "text"};

bool ReadFinite(const Json& v, float& out, std::string& error) {
  if (!v.is_number()) return error = "expected a number", false;
  double d = v.get<double>();
  // The range is tested on the double, before narrowing: 1e300 is finite as a double but does not
  // fit a float.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) return error = "expected a finite number", false;
  out = static_cast<float>(d);
  return true;
}

bool ReadVec2(const Json& v, Vec2& out, std::string& error) {
  if (!v.is_array() || v.size() != 2) return error = "expected [x, y]", false;
  // The components are read in turn, so out.x may already be changed when y is refused.
  return ReadFinite(v[0], out.x, error) && ReadFinite(v[1], out.y, error);
}

// "down", "up" or "tap" -> the events of a press.
bool ReadAction(const Json& e, bool& tap, bool& down, std::string& error) {
  if (!e.contains("action")) return error = "needs \"action\": \"down\", \"up\" or \"tap\"", false;
  const Json& a = e["action"];
  // An action that is not a string becomes "" and fails the same test as an unknown word. When
  // both flags end up false on success, the action was "up".
  std::string s = a.is_string() ? a.get<std::string>() : "";
  tap = s == "tap";
  down = s == "down";
  if (!tap && !down && s != "up") return error = "action: expected \"down\", \"up\" or \"tap\"", false;
  return true;
}

bool ReadName(const Json& v, std::string& out, std::string& error) {
  if (!v.is_string() || v.get<std::string>().empty()) return error = "expected a non-empty name", false;
  out = v.get<std::string>();
  return true;
}

// Reads one event object into one or two timed events (a tap is a press and a release).
bool ReadEvent(const Json& e, std::vector<TimedInputEvent>& out, std::string& error) {
  if (!e.is_object()) return error = "expected an object", false;
  if (!e.contains("time")) return error = "needs \"time\" (seconds)", false;
  const Json& t = e["time"];
  if (!t.is_number()) return error = "time: expected a number of seconds", false;
  double time = t.get<double>();
  if (!std::isfinite(time) || time < 0 || time > kMaxTime)
    return error = "time: expected a finite number of seconds from 0", false;

  const char* subject = nullptr;
  for (const char* s : kSubjects)
    if (e.contains(s)) {
      // A second match is an error rather than a choice, so {"key": "W", "button": "Fire1"} is
      // refused whatever the order of its fields.
      if (subject) return error = std::string("has both \"") + subject + "\" and \"" + s + "\"; give one per event", false;
      subject = s;
    }
  if (!subject)
    return error =
               "names no input (key, mouseButton, button, touchButton, axis, touchAxis, pointer, pointerDelta, scroll, touch or "
               "text)",
           false;
  const std::string subj = subject;

  // Refuses any field other than "time", the subject and the extras named by the branch. A
  // misspelt optional field thus gives an error instead of being ignored.
  auto allowed = [&](std::initializer_list<const char*> extra) {
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it.key() == "time" || it.key() == subj) continue;
      bool ok = false;
      for (const char* x : extra) ok = ok || it.key() == x;
      if (!ok) return error = "unknown field \"" + it.key() + "\"", false;
    }
    return true;
  };
  // Appends the events of one press. Both forms are built by the caller, and the one not needed is
  // dropped.
  auto press = [&](InputEvent down, InputEvent up, bool tap, bool isDown) {
    if (tap) {
      // Both halves carry the same time, so only their order in the list tells press from release;
      // the press must go in first.
      out.push_back({time, std::move(down)});
      out.push_back({time, std::move(up)});
    } else {
      out.push_back({time, isDown ? std::move(down) : std::move(up)});
    }
  };

  const Json& v = e[subj];
  bool tap = false, down = false;
  if (subj == "key" || subj == "mouseButton") {
    if (!allowed({"action"})) return false;
    KeyCode key = KeyCode::None;
    if (subj == "key") {
      if (!v.is_string()) return error = "key: expected a key name", false;
      auto k = ParseKeyCode(v.get<std::string>());
      if (!k) return error = "key: unknown key \"" + v.get<std::string>() + "\"", false;
      key = *k;
    } else {
      // A number written as 1.0 is refused too, since the JSON library stores it as floating
      // point. The range is checked at 64 bits, before the cast to int could cut a large value
      // down to a valid one.
      if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 2)
        return error = "mouseButton: expected 0, 1 or 2", false;
      key = MouseButtonKey(static_cast<int>(v.get<int64_t>()));
    }
    if (!ReadAction(e, tap, down, error)) return false;
    press(InputEvent::KeyEvent(key, true), InputEvent::KeyEvent(key, false), tap, down);
  } else if (subj == "button" || subj == "touchButton") {
    if (!allowed({"action"})) return false;
    std::string name;
    // The right side is evaluated first, so the helper's message gets the subject as a prefix:
    // "button: expected a non-empty name".
    if (!ReadName(v, name, error)) return error = subj + ": " + error, false;
    if (!ReadAction(e, tap, down, error)) return false;
    if (subj == "button") press(InputEvent::ButtonEvent(name, true), InputEvent::ButtonEvent(name, false), tap, down);
    else press(InputEvent::TouchButtonEvent(name, true), InputEvent::TouchButtonEvent(name, false), tap, down);
  } else if (subj == "axis" || subj == "touchAxis") {
    if (!allowed({"value"})) return false;
    std::string name;
    if (!ReadName(v, name, error)) return error = subj + ": " + error, false;
    if (!e.contains("value")) return error = "needs \"value\"", false;
    float value = 0;
    if (!ReadFinite(e["value"], value, error)) return error = "value: " + error, false;
    out.push_back({time, subj == "axis" ? InputEvent::AxisEvent(name, value) : InputEvent::TouchAxisEvent(name, value)});
  } else if (subj == "pointer" || subj == "pointerDelta") {
    if (!allowed({})) return false;
    Vec2 p{0, 0};
    if (!ReadVec2(v, p, error)) return error = subj + ": " + error, false;
    out.push_back({time, subj == "pointer" ? InputEvent::PointerMoveEvent(p) : InputEvent::PointerDeltaEvent(p)});
  } else if (subj == "scroll") {
    if (!allowed({})) return false;
    Vec2 d{0, 0};
    // A bare number is vertical scroll: 3 reads as (0, 3), the same as [0, 3].
    if (v.is_number()) {
      if (!ReadFinite(v, d.y, error)) return error = "scroll: " + error, false;
    } else if (!ReadVec2(v, d, error)) {
      return error = "scroll: " + error, false;
    }
    out.push_back({time, InputEvent::ScrollEvent(d)});
  } else if (subj == "touch") {
    if (!allowed({"phase", "position"})) return false;
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000)
      return error = "touch: expected a finger number from 0 to 1000", false;
    int id = static_cast<int>(v.get<int64_t>());
    // A missing phase or one that is not a string becomes "", which the next test refuses with the
    // same message as an unknown word.
    std::string phase = e.contains("phase") && e["phase"].is_string() ? e["phase"].get<std::string>() : "";
    if (phase != "began" && phase != "moved" && phase != "ended")
      return error = "phase: expected \"began\", \"moved\" or \"ended\"", false;
    Vec2 p{0, 0};
    // Began and moved need a position. An ended touch must not carry one, because its event is
    // made from the finger number alone.
    if (phase != "ended") {
      if (!e.contains("position")) return error = "needs \"position\": [x, y]", false;
      if (!ReadVec2(e["position"], p, error)) return error = "position: " + error, false;
    } else if (e.contains("position")) {
      return error = "an ended touch has no position", false;
    }
    out.push_back({time, phase == "began"   ? InputEvent::TouchBeginEvent(id, p)
                         : phase == "moved" ? InputEvent::TouchMoveEvent(id, p)
                                            : InputEvent::TouchEndEvent(id)});
  } else {  // text
    if (!allowed({})) return false;
    // The limit counts bytes, not characters, so text with multi-byte UTF-8 characters reaches it
    // sooner.
    if (!v.is_string() || v.get<std::string>().size() > 4096) return error = "text: expected a string", false;
    out.push_back({time, InputEvent::TextEvent(v.get<std::string>())});
  }
  return true;
}

Json Pair(Vec2 v) { return Json::array({v.x, v.y}); }

// Writes one stored event as one object. A tap has already been split by now, so it comes out as
// separate "down" and "up" entries with equal times.
Json EventToJson(const TimedInputEvent& te) {
  const InputEvent& e = te.event;
  // The nested braces make an object with a single member: the JSON library reads a list of pairs
  // that start with strings as an object.
  Json j = {{"time", te.time}};
  const char* action = e.down ? "down" : "up";
  switch (e.kind) {
    case InputEventKind::Key:
      // Pointer buttons are written by number whichever way they were read: a "key" of "Mouse1"
      // comes out as "mouseButton": 1.
      if (IsMouseButton(e.key)) j["mouseButton"] = static_cast<int>(e.key) - static_cast<int>(KeyCode::Mouse0);
      else j["key"] = std::string(KeyCodeName(e.key));
      j["action"] = action;
      break;
    case InputEventKind::Button: j["button"] = e.name, j["action"] = action; break;
    case InputEventKind::TouchButton: j["touchButton"] = e.name, j["action"] = action; break;
    case InputEventKind::Axis: j["axis"] = e.name, j["value"] = e.value; break;
    case InputEventKind::TouchAxis: j["touchAxis"] = e.name, j["value"] = e.value; break;
    case InputEventKind::PointerMove: j["pointer"] = Pair(e.vec); break;
    case InputEventKind::PointerDelta: j["pointerDelta"] = Pair(e.vec); break;
    case InputEventKind::Scroll: j["scroll"] = Pair(e.vec); break;
    case InputEventKind::TouchBegin: j["touch"] = e.id, j["phase"] = "began", j["position"] = Pair(e.vec); break;
    case InputEventKind::TouchMove: j["touch"] = e.id, j["phase"] = "moved", j["position"] = Pair(e.vec); break;
    case InputEventKind::TouchEnd: j["touch"] = e.id, j["phase"] = "ended"; break;
    case InputEventKind::Text: j["text"] = e.name; break;
  }
  return j;
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::FromJson(const Json& j, std::string& error) {
  // The failure returns use the comma operator: the message is assigned first, then nullopt
  // becomes the result.
  if (!j.is_object()) return error = "an input timeline is an object with \"events\"", std::nullopt;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "events" && it.key() != "version") return error = "unknown key \"" + it.key() + "\"", std::nullopt;
  // The version is optional, and a file without one is read as version 1.
  if (j.contains("version") && j["version"] != 1) return error = "version: only version 1 is understood", std::nullopt;
  if (!j.contains("events") || !j["events"].is_array()) return error = "needs \"events\": [...]", std::nullopt;
  // This counts the objects in the file. Taps yield two events each, so the resulting list can be
  // up to twice as long.
  if (j["events"].size() > kMaxEvents) return error = "too many events", std::nullopt;
  std::vector<TimedInputEvent> events;
  for (size_t i = 0; i < j["events"].size(); ++i) {
    std::string err;
    // The index is the position in the file, which still holds here because sorting happens only
    // after every event has been read.
    if (!ReadEvent(j["events"][i], events, err)) return error = "events[" + std::to_string(i) + "]: " + err, std::nullopt;
  }
  ScriptedInput s;
  // The sort must be stable. Otherwise a tap's release could move ahead of its press, and events
  // at one time could lose their file order.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  s.events_ = std::move(events);
  return s;
}

std::optional<ScriptedInput> ScriptedInput::FromText(std::string_view text, std::string& error) {
  // The last argument turns exceptions off, so bad syntax gives a discarded value that the next
  // line tests.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return error = "not valid JSON", std::nullopt;
  return FromJson(j, error);
}

std::optional<ScriptedInput> ScriptedInput::FromFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return error = path.string() + ": cannot read the file", std::nullopt;
  if (size > kMaxFileBytes) return error = path.string() + ": file too large for an input timeline", std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // An empty file arrives as an empty string, which the parser refuses as invalid JSON.
  auto s = FromText(ss.str(), error);
  if (!s) error = path.string() + ": " + error;
  return s;
}

Json ScriptedInput::ToJson() const {
  Json events = Json::array();
  for (const auto& e : events_) events.push_back(EventToJson(e));
  return Json{{"version", 1}, {"events", std::move(events)}};
}

// Indents nested levels by one space.
std::string ScriptedInput::ToText() const { return ToJson().dump(1); }

bool ScriptedInput::SaveFile(const std::filesystem::path& path, std::string& error) const {
  auto tmp = path;
  // Appends to the file name without a separator: "demo.json" becomes "demo.json.tmp" in the same
  // directory, which keeps the rename within one directory.
  tmp += ".tmp";
  {
    // The inner block closes the stream before the rename, so the file is no longer open when it
    // is moved.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << ToText() << '\n';
    // Pushes buffered bytes out now, so that a full disk, for example, shows in the stream state
    // tested next and the old file is not replaced.
    out.flush();
    if (!out) return error = tmp.string() + ": cannot write the file", false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) return error = path.string() + ": " + ec.message(), false;
  return true;
}

ScriptedInput& ScriptedInput::Add(double time, InputEvent e) {
  // upper_bound finds the first later event, so the new one goes behind those of equal time. With
  // times 1, 2, 2, 3, adding 2 inserts at index 3.
  auto at = std::upper_bound(events_.begin(), events_.end(), time, [](double t, const TimedInputEvent& x) { return t < x.time; });
  events_.insert(at, TimedInputEvent{time, std::move(e)});
  return *this;
}

ScriptedInput& ScriptedInput::TapKey(double time, KeyCode key) {
  // The press has to be added first: both calls use the same time, and Add keeps their call order.
  Key(time, key, true);
  return Key(time, key, false);
}

ScriptedInput& ScriptedInput::TapTouchButton(double time, std::string name) {
  // The name may be moved only here, as the press above still needed its own copy.
  TouchButton(time, name, true);
  return TouchButton(time, std::move(name), false);
}

ScriptedInput& ScriptedInput::Click(double time, Vec2 position, int button) {
  // The pointer move goes first so that it precedes the press at the same time in the timeline.
  Pointer(time, position);
  MouseButton(time, button, true);
  return MouseButton(time, button, false);
}

}  // namespace gorrim
