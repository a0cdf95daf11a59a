/*
 * Builds animator controllers from JSON or from calls in code, and resolves the names inside them
 * to indices before use. FromJson runs the local readers over parameters, states and transitions,
 * which check the form of the data, then calls Finalize, which checks the meaning: unique names,
 * ranges and references between entries. Controllers built with the Add methods bypass the
 * readers, so Finalize tests for finite values itself. Adding an entry clears finalized_, after
 * which Finalize has to run again. Errors travel up as text through a string reference, and the
 * first one ends the work.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Field.h"

namespace gorrim {

namespace {

// Entry i must name the enumerator with value i: ReadEnum casts the index to the enum, and
// Finalize indexes the table with the value.
constexpr std::string_view kParameterTypeNames[] = {"float", "int", "bool", "trigger"};
// The same rule holds here: "Less" is entry 3 and is read as the mode with value 3. Swapping two
// names would load files with the wrong comparison and no error.
constexpr std::string_view kConditionNames[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
// Generous caps: a controller is hand-written content, and anything near these is a mistake.
constexpr size_t kMaxParameters = 256;
constexpr size_t kMaxStates = 1024;
constexpr size_t kMaxTransitions = 4096;
// Tested, like kMaxConditions, while reading JSON; the other three caps are tested again in
// Finalize.
constexpr size_t kMaxEventsPerState = 256;
constexpr size_t kMaxConditions = 32;

using Json = nlohmann::json;

// Optional keys may be absent, so without this test a misspelt "lenght" would pass and leave the
// default length in place. The value must be an object, which callers check first, because key()
// throws on iterators into arrays and scalars.
bool CheckKeys(const Json& o, std::initializer_list<std::string_view> allowed, const std::string& where, std::string& error) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool known = false;
    for (auto k : allowed) known = known || it.key() == k;
    if (!known) {
      std::string all;
      for (auto k : allowed) all += (all.empty() ? "" : ", ") + std::string(k);
      error = fmt::format("{}: unknown key \"{}\" (expected one of: {})", where, it.key(), all);
      return false;
    }
  }
  return true;
}

// A missing optional key succeeds and leaves out untouched, so whatever the target already holds
// serves as the default. An empty string passes here; Finalize rejects it for names and event
// functions.
bool ReadString(const Json& o, const char* key, std::string& out, const std::string& where, std::string& error, bool required) {
  if (!o.contains(key)) {
    if (required) error = fmt::format("{}: \"{}\" is missing", where, key);
    return !required;
  }
  // The comma operator stores the message and then yields false, so a single statement reports and
  // fails. The other readers use the same form.
  if (!o[key].is_string()) return error = fmt::format("{}: \"{}\" must be a string", where, key), false;
  out = o[key].get<std::string>();
  return true;
}

// An absent key succeeds and keeps the old value, but a JSON null counts as present and fails.
bool ReadNumber(const Json& o, const char* key, float& out, const std::string& where, std::string& error) {
  if (!o.contains(key)) return true;
  const Json& v = o[key];
  if (!v.is_number()) return error = fmt::format("{}: \"{}\" must be a number", where, key), false;
  double d = v.get<double>();
  // Tested as a double, before narrowing, because a value such as 1e300 does not fit in a float.
  // Exactly 1e9 and -1e9 are still accepted.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) return error = fmt::format("{}: \"{}\" is out of range", where, key), false;
  out = static_cast<float>(d);
  return true;
}

bool ReadBool(const Json& o, const char* key, bool& out, const std::string& where, std::string& error) {
  if (!o.contains(key)) return true;
  if (!o[key].is_boolean()) return error = fmt::format("{}: \"{}\" must be true or false", where, key), false;
  out = o[key].get<bool>();
  return true;
}

// The key is required and the match is exact, including case. For "bool" the loop stops at i = 2,
// and out becomes the parameter type with value 2.
template <class E, size_t N>
bool ReadEnum(const Json& o, const char* key, E& out, const std::string_view (&names)[N], const std::string& where,
              std::string& error) {
  std::string s;
  if (!ReadString(o, key, s, where, error, true)) return false;
  for (size_t i = 0; i < N; ++i)
    if (names[i] == s) return out = static_cast<E>(i), true;
  std::string all;
  for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
  return error = fmt::format("{}: \"{}\" has unknown value \"{}\" (one of: {})", where, key, s, all), false;
}

// When a later component fails, out may already hold the earlier ones; the failure makes FromJson
// drop the whole controller.
bool ReadVec3(const Json& o, const char* key, Vec3& out, const std::string& where, std::string& error) {
  if (!o.contains(key)) return true;
  const Json& v = o[key];
  if (!v.is_array() || v.size() != 3) return error = fmt::format("{}: \"{}\" must be [x, y, z]", where, key), false;
  for (int i = 0; i < 3; ++i) {
    if (!JsonFloat(v[i], out[i])) return error = fmt::format("{}: \"{}\" must hold three finite numbers", where, key), false;
  }
  return true;
}

bool ReadParameter(const Json& p, const std::string& where, AnimatorParameter& out, std::string& error) {
  if (!p.is_object()) return error = where + ": expected an object", false;
  if (!CheckKeys(p, {"name", "type", "default"}, where, error)) return false;
  if (!ReadString(p, "name", out.name, where, error, true)) return false;
  // The type has to be read before "default", because it decides which kind of JSON value the
  // default must be.
  if (!ReadEnum(p, "type", out.type, kParameterTypeNames, where, error)) return false;
  if (!p.contains("default")) return true;
  const Json& d = p["default"];
  switch (out.type) {
    case AnimatorParameterType::Float: return ReadNumber(p, "default", out.defaultFloat, where, error);
    case AnimatorParameterType::Int: {
      int64_t x = 0;
      if (!JsonIntegerIn(d, INT32_MIN, INT32_MAX, x))
        return error = where + ": \"default\" of an int parameter must be a 32-bit integer", false;
      out.defaultInt = static_cast<int>(x);
      return true;
    }
    // Triggers share the bool default, so "default": true is accepted for them as well.
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: return ReadBool(p, "default", out.defaultBool, where, error);
  }
  return true;
}

// Checks form, not range: a time of 1.5 passes here and is refused by Finalize, which requires
// 0..1.
bool ReadEvent(const Json& e, const std::string& where, AnimationEvent& out, std::string& error) {
  if (!e.is_object()) return error = where + ": expected an object", false;
  if (!CheckKeys(e, {"time", "function", "string", "int", "float"}, where, error)) return false;
  // ReadNumber accepts an absent key, so a required number needs its own test.
  if (!e.contains("time")) return error = where + ": \"time\" is missing", false;
  if (!ReadNumber(e, "time", out.time, where, error)) return false;
  if (!ReadString(e, "function", out.function, where, error, true)) return false;
  if (!ReadString(e, "string", out.stringParameter, where, error, false)) return false;
  if (e.contains("int")) {
    int64_t x = 0;
    if (!JsonIntegerIn(e["int"], INT32_MIN, INT32_MAX, x)) return error = where + ": \"int\" must be a 32-bit integer", false;
    out.intParameter = static_cast<int32_t>(x);
  }
  return ReadNumber(e, "float", out.floatParameter, where, error);
}

bool ReadState(const Json& s, const std::string& where, AnimatorState& out, std::string& error) {
  if (!s.is_object()) return error = where + ": expected an object", false;
  if (!CheckKeys(s, {"name", "speed", "length", "loop", "rootMotion", "events"}, where, error)) return false;
  if (!ReadString(s, "name", out.name, where, error, true)) return false;
  // Needs the name, so it comes after reading it. Later messages then carry both index and name,
  // as in: states[2] ("Run"): "speed" must be a number.
  const std::string at = where + " (\"" + out.name + "\")";
  if (!ReadNumber(s, "speed", out.speed, at, error) || !ReadNumber(s, "length", out.length, at, error) ||
      !ReadBool(s, "loop", out.loop, at, error))
    return false;
  if (s.contains("rootMotion")) {
    const Json& r = s["rootMotion"];
    const std::string rw = at + ": rootMotion";
    if (!r.is_object()) return error = rw + ": expected an object", false;
    if (!CheckKeys(r, {"velocity", "angularVelocity"}, rw, error)) return false;
    if (!ReadVec3(r, "velocity", out.rootVelocity, rw, error) ||
        !ReadNumber(r, "angularVelocity", out.rootAngularVelocity, rw, error))
      return false;
  }
  if (s.contains("events")) {
    const Json& ev = s["events"];
    if (!ev.is_array()) return error = at + ": \"events\" must be a list", false;
    // Tested before the loop, so an oversized list is refused without reading its entries.
    if (ev.size() > kMaxEventsPerState) return error = at + ": too many events", false;
    for (size_t i = 0; i < ev.size(); ++i) {
      // A new event for each entry keeps optional values from carrying over from the one before.
      AnimationEvent e;
      if (!ReadEvent(ev[i], fmt::format("{}: events[{}]", at, i), e, error)) return false;
      out.events.push_back(std::move(e));
    }
  }
  return true;
}

// Stores the state and parameter names as text; Finalize turns them into indices and reports those
// that do not exist.
bool ReadTransition(const Json& t, const std::string& where, AnimatorTransition& out, std::string& error) {
  if (!t.is_object()) return error = where + ": expected an object", false;
  if (!CheckKeys(t, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}, where, error)) return false;
  if (!ReadString(t, "from", out.from, where, error, true) || !ReadString(t, "to", out.to, where, error, true)) return false;
  const std::string at = fmt::format("{} (\"{}\" -> \"{}\")", where, out.from, out.to);
  // A null exit time counts as absent, whereas null fails for the other numbers. Zero is a real
  // exit time: the optional is then set, which is enough for Finalize to accept a transition
  // without conditions.
  if (t.contains("exitTime") && !t["exitTime"].is_null()) {
    float e = 0;
    if (!ReadNumber(t, "exitTime", e, at, error)) return false;
    out.exitTime = e;
  }
  if (!ReadNumber(t, "duration", out.duration, at, error) ||
      !ReadBool(t, "canTransitionToSelf", out.canTransitionToSelf, at, error))
    return false;
  if (t.contains("conditions")) {
    const Json& cs = t["conditions"];
    if (!cs.is_array()) return error = at + ": \"conditions\" must be a list", false;
    if (cs.size() > kMaxConditions) return error = at + ": too many conditions", false;
    for (size_t i = 0; i < cs.size(); ++i) {
      const Json& c = cs[i];
      const std::string cw = fmt::format("{}: conditions[{}]", at, i);
      if (!c.is_object()) return error = cw + ": expected an object", false;
      if (!CheckKeys(c, {"parameter", "mode", "threshold"}, cw, error)) return false;
      AnimatorCondition cond;
      // The threshold may be left out for every mode, including those that compare numbers; the
      // condition then keeps its initial value.
      if (!ReadString(c, "parameter", cond.parameter, cw, error, true) ||
          !ReadEnum(c, "mode", cond.mode, kConditionNames, cw, error) || !ReadNumber(c, "threshold", cond.threshold, cw, error))
        return false;
      out.conditions.push_back(std::move(cond));
    }
  }
  return true;
}

// Separates the two modes that test true or false from the four that compare numbers, for the type
// check in Finalize.
bool IsBoolMode(AnimatorConditionMode m) { return m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot; }

}  // namespace

// The argument only selects the overload; its value is unused. The span refers to the same static
// table the JSON reader uses, so it stays valid and the names agree.
std::span<const std::string_view> GorrimEnumNames(AnimatorParameterType) { return kParameterTypeNames; }
std::span<const std::string_view> GorrimEnumNames(AnimatorConditionMode) { return kConditionNames; }

// Empty and duplicate names are accepted here and reported by Finalize. Set defaults through the
// returned reference before finalising: a later change through it neither clears finalized_ nor
// gets checked.
AnimatorParameter& AnimatorController::AddParameter(std::string n, AnimatorParameterType type) {
  finalized_ = false;
  parameters_.push_back({std::move(n), type});
  return parameters_.back();
}

// The length is in seconds and must be positive, which Finalize checks. Speed, root motion and
// events are set through the returned reference.
AnimatorState& AnimatorController::AddState(std::string n, float length, bool loop) {
  finalized_ = false;
  AnimatorState s;
  s.name = std::move(n);
  s.length = length;
  s.loop = loop;
  states_.push_back(std::move(s));
  return states_.back();
}

// The named states need not exist yet, since the lookup waits for Finalize. Conditions and an exit
// time are added through the returned reference.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to, float duration) {
  finalized_ = false;
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.duration = duration;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

// Returns the first match or -1. Finalize relies on getting the first one to detect duplicates.
int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view n) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == n) return static_cast<int>(i);
  return -1;
}

// Validates the controller and fills in the indices, stopping at the first error. It can be
// repeated after further additions, as every index and list is computed afresh.
bool AnimatorController::Finalize(std::string& error) {
  // Cleared first, so every early return below leaves the controller unfinalised, even if it was
  // finalised before.
  finalized_ = false;
  if (states_.empty()) return error = "the controller has no states", false;
  // Comes before the loops because it bounds their cost: the duplicate search over 1024 states
  // makes at most 1024 * 1025 / 2 = 524,800 name comparisons.
  if (parameters_.size() > kMaxParameters || states_.size() > kMaxStates || transitions_.size() > kMaxTransitions)
    return error = "the controller is too large", false;
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name.empty()) return error = fmt::format("parameters[{}]: the name is empty", i), false;
    // With the names a, b, a, the entry at i = 2 is found at index 0, so the name was declared
    // earlier.
    if (FindParameter(parameters_[i].name) != static_cast<int>(i))
      return error = fmt::format("parameter \"{}\" is declared twice", parameters_[i].name), false;
  }
  for (size_t i = 0; i < states_.size(); ++i) {
    const AnimatorState& s = states_[i];
    if (s.name.empty()) return error = fmt::format("states[{}]: the name is empty", i), false;
    if (s.name == kAnyState) return error = "\"Any\" is reserved for transitions from every state; rename the state", false;
    if (FindState(s.name) != static_cast<int>(i)) return error = fmt::format("state \"{}\" is declared twice", s.name), false;
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // rejected too. The event time, duration and exit time checks do the same.
    if (!(s.length > 0) || !std::isfinite(s.length))
      return error = fmt::format("state \"{}\": length must be a positive number of seconds", s.name), false;
    if (!std::isfinite(s.speed) || !math::IsFinite(s.rootVelocity) || !std::isfinite(s.rootAngularVelocity))
      return error = fmt::format("state \"{}\": speed and root motion must be finite", s.name), false;
    for (const AnimationEvent& e : s.events) {
      if (!(e.time >= 0 && e.time <= 1))
        return error = fmt::format("state \"{}\": event \"{}\" has time {} outside 0..1", s.name, e.function, e.time), false;
      if (e.function.empty()) return error = fmt::format("state \"{}\": an event has no function name", s.name), false;
    }
  }
  // Without a default name the first state is used; index 0 exists because an empty state list was
  // refused above.
  defaultState_ = defaultStateName_.empty() ? 0 : FindState(defaultStateName_);
  if (defaultState_ < 0) return error = fmt::format("the default state \"{}\" does not exist", defaultStateName_), false;

  // Emptied so that finalising again does not list transitions twice. fromState_ gets one list per
  // state, including states that nothing leaves.
  anyTransitions_.clear();
  fromState_.assign(states_.size(), {});
  for (size_t i = 0; i < transitions_.size(); ++i) {
    AnimatorTransition& t = transitions_[i];
    const std::string what = fmt::format("transition \"{}\" -> \"{}\"", t.from, t.to);
    // Here -1 means "Any", but FindState also returns -1 for an unknown name. The next line
    // rejects the unknown ones, so afterwards a negative fromIndex can only mean "Any".
    t.fromIndex = t.from == kAnyState ? -1 : FindState(t.from);
    if (t.from != kAnyState && t.fromIndex < 0) return error = what + ": unknown state \"" + t.from + "\"", false;
    // "Any" works only as a source: no state may bear that name, so as a target it is reported as
    // unknown.
    t.toIndex = FindState(t.to);
    if (t.toIndex < 0) return error = what + ": unknown state \"" + t.to + "\"", false;
    if (!(t.duration >= 0) || !std::isfinite(t.duration)) return error = what + ": duration must be 0 or more seconds", false;
    // There is no upper limit of 1, so 2.5 is accepted.
    if (t.exitTime && (!(*t.exitTime >= 0) || !std::isfinite(*t.exitTime)))
      return error = what + ": exitTime must be 0 or more", false;
    // Without either the transition would fire every frame it is checked.
    if (t.conditions.empty() && !t.exitTime) return error = what + ": has neither conditions nor an exit time", false;
    for (AnimatorCondition& c : t.conditions) {
      c.parameterIndex = FindParameter(c.parameter);
      if (c.parameterIndex < 0) return error = what + ": unknown parameter \"" + c.parameter + "\"", false;
      const AnimatorParameterType type = parameters_[static_cast<size_t>(c.parameterIndex)].type;
      const bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
      // Both sides must agree. Greater on a trigger gives true != false and fails, as does If on
      // an int; Equals on a float gives false on both sides and passes.
      if (boolish != IsBoolMode(c.mode))
        return error = fmt::format("{}: condition {} cannot test the {} parameter \"{}\"", what,
                                   kConditionNames[static_cast<size_t>(c.mode)], kParameterTypeNames[static_cast<size_t>(type)],
                                   c.parameter),
               false;
      if (!std::isfinite(c.threshold)) return error = what + ": threshold must be finite", false;
    }
    // Indices are appended in declaration order. The animator takes the first transition that
    // holds, so this order is the priority between them.
    if (t.fromIndex < 0) anyTransitions_.push_back(static_cast<int>(i));
    else fromState_[static_cast<size_t>(t.fromIndex)].push_back(static_cast<int>(i));
  }
  finalized_ = true;
  return true;
}

// Returns a finalised controller, or null with the file name and the place of the fault in error.
// On success error is left untouched.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& fileName, std::string& error) {
  auto fail = [&](const std::string& e) {
    error = fileName + ": " + e;
    return nullptr;
  };
  std::string e;
  if (!j.is_object()) return fail("expected an object with \"states\"");
  if (!CheckKeys(j, {"parameters", "states", "transitions", "defaultState"}, "controller", e)) return fail(e);
  auto c = std::make_shared<AnimatorController>();
  // Returns null both for an absent key and for a bad list; only the latter sets e. Each use is
  // therefore followed by a test of e, without which a malformed list would be treated as absent.
  auto list = [&](const char* key, size_t cap) -> const Json* {
    if (!j.contains(key)) return nullptr;
    if (!j[key].is_array()) {
      e = std::string(key) + ": expected a list";
      return nullptr;
    }
    if (j[key].size() > cap) {
      e = std::string(key) + ": too many entries";
      return nullptr;
    }
    return &j[key];
  };
  if (const Json* ps = list("parameters", kMaxParameters)) {
    for (size_t i = 0; i < ps->size(); ++i) {
      AnimatorParameter p;
      if (!ReadParameter((*ps)[i], fmt::format("parameters[{}]", i), p, e)) return fail(e);
      c->parameters_.push_back(std::move(p));
    }
  }
  if (!e.empty()) return fail(e);
  // Only a missing key is caught here; an empty list goes on to Finalize, which refuses a
  // controller without states.
  if (!j.contains("states")) return fail("\"states\" is missing");
  if (const Json* ss = list("states", kMaxStates)) {
    for (size_t i = 0; i < ss->size(); ++i) {
      AnimatorState s;
      if (!ReadState((*ss)[i], fmt::format("states[{}]", i), s, e)) return fail(e);
      c->states_.push_back(std::move(s));
    }
  }
  if (!e.empty()) return fail(e);
  if (const Json* ts = list("transitions", kMaxTransitions)) {
    for (size_t i = 0; i < ts->size(); ++i) {
      AnimatorTransition t;
      if (!ReadTransition((*ts)[i], fmt::format("transitions[{}]", i), t, e)) return fail(e);
      c->transitions_.push_back(std::move(t));
    }
  }
  if (!e.empty()) return fail(e);
  if (!ReadString(j, "defaultState", c->defaultStateName_, "controller", e, false)) return fail(e);
  // Runs last, since transitions and the default state can only be resolved once everything has
  // been read.
  if (!c->Finalize(e)) return fail(e);
  return c;
}

}  // namespace gorrim
