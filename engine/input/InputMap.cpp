/*
 * Builds the default tables of named axes, buttons and touch names, and lays JSON settings blocks
 * over them. Apply walks a block section by section and hands each entry to a Read helper, which
 * checks the JSON and fills a definition or returns false with a message. Every level on the way
 * out puts its own key in front of that message, so the final text gives the path to the bad
 * entry. Accepted entries go through SetAxis, SetButton and the AddTouch methods, which use the
 * Find lookups to keep names unique within each table.
 */
#include "engine/input/InputMap.h"

#include <cmath>

namespace gorrim {

namespace {

using Json = nlohmann::json;

// Linear scan with an exact, case-sensitive match: "jump" does not find "Jump". Gives the first
// match, or -1 when there is none.
template <class T>
int IndexByName(const std::vector<T>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

int IndexOfString(const std::vector<std::string>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

// A lone string becomes a list of one key. An empty array is accepted, so a button may end up with
// no keys at all. When a later entry of an array fails, `out` keeps the keys read before it, so
// callers must drop it on false.
bool ReadKeyList(const Json& v, std::vector<KeyCode>& out, std::string& error) {
  if (v.is_string()) {
    auto k = ParseKeyCode(v.get<std::string>());
    // The comma operator stores the message and then returns false; the other readers use the same
    // form.
    if (!k) return error = "unknown key \"" + v.get<std::string>() + "\"", false;
    out = {*k};
    return true;
  }
  if (!v.is_array()) return error = "expected a key name or a list of key names", false;
  out.clear();
  for (const auto& k : v) {
    if (!k.is_string()) return error = "expected key names", false;
    auto key = ParseKeyCode(k.get<std::string>());
    if (!key) return error = "unknown key \"" + k.get<std::string>() + "\"", false;
    out.push_back(*key);
  }
  return true;
}

// Both bounds are allowed, and `out` is written only on success.
bool ReadNumber(const Json& v, float lo, float hi, float& out, std::string& error) {
  if (!v.is_number()) return error = "expected a number", false;
  double d = v.get<double>();
  // NaN compares false against both bounds, so only the isfinite test stops it. The range is
  // checked on the double, before narrowing to float.
  if (!std::isfinite(d) || d < lo || d > hi)
    return error = "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi), false;
  out = static_cast<float>(d);
  return true;
}

bool ReadAxis(const std::string& name, const Json& v, AxisDefinition& def, std::string& error) {
  if (!v.is_object()) return error = "expected an object", false;
  // Starts from the struct's defaults, not from the axis already in the map. A block with "Mouse
  // X": {"source": "pointerX"} therefore gets sensitivity 3, not the 0.1 set in Defaults().
  def = AxisDefinition{};
  def.name = name;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& key = it.key();
    bool ok = true;
    if (key == "source") {
      static const std::pair<const char*, AxisSource> kSources[] = {{"keys", AxisSource::Keys},
                                                                    {"pointerX", AxisSource::PointerX},
                                                                    {"pointerY", AxisSource::PointerY},
                                                                    {"scrollWheel", AxisSource::ScrollWheel}};
      // Stays false unless a table entry matches, so a non-string and an unknown name end in the
      // same message.
      ok = false;
      if (it->is_string())
        for (auto& [text, src] : kSources)
          if (it->get<std::string>() == text) def.source = src, ok = true;
      if (!ok) error = "expected one of \"keys\", \"pointerX\", \"pointerY\", \"scrollWheel\"";
    } else if (key == "negative") {
      ok = ReadKeyList(*it, def.negative, error);
    } else if (key == "positive") {
      ok = ReadKeyList(*it, def.positive, error);
    } else if (key == "sensitivity") {
      ok = ReadNumber(*it, 0.0f, 1000.0f, def.sensitivity, error);
    } else if (key == "gravity") {
      ok = ReadNumber(*it, 0.0f, 1000.0f, def.gravity, error);
    } else if (key == "snap" || key == "invert") {
      ok = it->is_boolean();
      if (!ok) error = "expected true or false";
      else (key == "snap" ? def.snap : def.invert) = it->get<bool>();
    } else {
      return error = "unknown key \"" + key + "\"", false;
    }
    // Adds the key to the helper's message; with the prefix from Apply it reads, for example,
    // "axes.Horizontal: gravity: expected a number".
    if (!ok) return error = key + ": " + error, false;
  }
  // Checked after the loop because it depends on several keys, which may come in any order. One
  // direction is enough: an axis with only "positive" keys passes.
  if (def.source == AxisSource::Keys && def.negative.empty() && def.positive.empty())
    return error = "a key axis needs \"negative\" or \"positive\" keys", false;
  return true;
}

// Appends to `out` without clearing it, so the caller passes an empty list. Repeated names pass
// here and are dropped by the AddTouch methods.
bool ReadNameList(const Json& v, std::vector<std::string>& out, std::string& error) {
  if (!v.is_array()) return error = "expected a list of names", false;
  for (const auto& n : v) {
    if (!n.is_string() || n.get<std::string>().empty()) return error = "expected non-empty names", false;
    out.push_back(n.get<std::string>());
  }
  return true;
}

}  // namespace

InputMap InputMap::Defaults() {
  using K = KeyCode;
  InputMap m;
  // The two key axes keep the struct's sensitivity 3, gravity 3 and snap. The pointer and wheel
  // axes set 0.1, 0 and false.
  m.axes_ = {
      {"Horizontal", AxisSource::Keys, {K::A, K::LeftArrow}, {K::D, K::RightArrow}},
      {"Vertical", AxisSource::Keys, {K::S, K::DownArrow}, {K::W, K::UpArrow}},
      {"Mouse X", AxisSource::PointerX, {}, {}, 0.1f, 0.0f, false},
      {"Mouse Y", AxisSource::PointerY, {}, {}, 0.1f, 0.0f, false},
      {"Mouse ScrollWheel", AxisSource::ScrollWheel, {}, {}, 0.1f, 0.0f, false},
  };
  m.buttons_ = {
      {"Jump", {K::Space}},
      {"Fire1", {K::Mouse0, K::LeftControl}},
      {"Fire2", {K::Mouse1, K::LeftAlt}},
      {"Fire3", {K::Mouse2, K::LeftShift}},
      {"Submit", {K::Return}},
      {"Cancel", {K::Escape}},
  };
  // What the on-screen controls of the phone layout offer: a walking stick, a look pad and
  // the action buttons.
  m.touchAxes_ = {"Horizontal", "Vertical", "Mouse X touch", "Mouse Y touch"};
  // Touch names live in lists of their own, so "Jump" and "Fire3" can also be keyboard buttons
  // without clashing.
  m.touchButtons_ = {"Jump", "Shoot", "Zoom", "Inventory", "Fire3", "Use", "Reload"};
  return m;
}

bool InputMap::Apply(const Json& block, std::string& error) {
  if (!block.is_object()) return error = "expected an object with \"axes\", \"buttons\" or \"touch\"", false;
  // All edits go to a copy, so an error in a later section discards what earlier ones changed. An
  // empty object succeeds and changes nothing.
  InputMap next = *this;
  for (auto it = block.begin(); it != block.end(); ++it) {
    const std::string& section = it.key();
    if (section == "axes") {
      if (!it->is_object()) return error = "axes: expected an object of axis definitions by name", false;
      for (auto a = it->begin(); a != it->end(); ++a) {
        if (a.key().empty()) return error = "axes: an axis needs a name", false;
        AxisDefinition def;
        if (!ReadAxis(a.key(), *a, def, error)) return error = "axes." + a.key() + ": " + error, false;
        next.SetAxis(std::move(def));
      }
    } else if (section == "buttons") {
      if (!it->is_object()) return error = "buttons: expected an object of key lists by button name", false;
      for (auto b = it->begin(); b != it->end(); ++b) {
        if (b.key().empty()) return error = "buttons: a button needs a name", false;
        ButtonDefinition def{b.key(), {}};
        if (!ReadKeyList(*b, def.keys, error)) return error = "buttons." + b.key() + ": " + error, false;
        next.SetButton(std::move(def));
      }
    } else if (section == "touch") {
      if (!it->is_object()) return error = "touch: expected an object with \"axes\" and \"buttons\"", false;
      for (auto t = it->begin(); t != it->end(); ++t) {
        std::vector<std::string> names;
        // Tested before the list is read, so a misspelled key is reported as unknown whatever its
        // value.
        if (t.key() != "axes" && t.key() != "buttons") return error = "touch: unknown key \"" + t.key() + "\"", false;
        if (!ReadNameList(*t, names, error)) return error = "touch." + t.key() + ": " + error, false;
        for (auto& n : names) t.key() == "axes" ? next.AddTouchAxis(std::move(n)) : next.AddTouchButton(std::move(n));
      }
    } else {
      return error = "unknown key \"" + section + "\" (expected \"axes\", \"buttons\" or \"touch\")", false;
    }
  }
  *this = std::move(next);
  return true;
}

// Entries are never removed or reordered by the Set and Add methods, so an index found here still
// means the same name after those calls.
int InputMap::FindAxis(std::string_view name) const { return IndexByName(axes_, name); }
int InputMap::FindButton(std::string_view name) const { return IndexByName(buttons_, name); }
int InputMap::FindTouchAxis(std::string_view name) const { return IndexOfString(touchAxes_, name); }
int InputMap::FindTouchButton(std::string_view name) const { return IndexOfString(touchButtons_, name); }

// Replacing in place keeps the axis at its index; a new name goes to the end. The lookup must
// finish before `def` is moved from.
void InputMap::SetAxis(AxisDefinition def) {
  int i = FindAxis(def.name);
  if (i >= 0) axes_[i] = std::move(def);
  else axes_.push_back(std::move(def));
}

void InputMap::SetButton(ButtonDefinition def) {
  int i = FindButton(def.name);
  if (i >= 0) buttons_[i] = std::move(def);
  else buttons_.push_back(std::move(def));
}

void InputMap::AddTouchAxis(std::string name) {
  if (FindTouchAxis(name) < 0) touchAxes_.push_back(std::move(name));
}

void InputMap::AddTouchButton(std::string name) {
  if (FindTouchButton(name) < 0) touchButtons_.push_back(std::move(name));
}

}  // namespace gorrim
