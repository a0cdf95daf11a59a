/*
 * Turns the definitions in `clips` into playing states and moves those states along by frame time.
 * Play and CrossFade set flags, weights and fade targets; Step later moves the fades and times,
 * gathers the events it passed in `due_` and dispatches them once its loop over the states is
 * done. States are built lazily: lookups by GetState go through BuildStates, which compares
 * `clips.size()` with `builtFrom_`. Enabling and disabling register and unregister the component
 * with the world's AnimationSystem, which drives Step.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

bool Animation::Valid(const AnimationClipDef& def, std::string& error) const {
  if (def.name.empty()) return error = "a clip has no name", false;
  // Step and normalizedTime divide by the length, so zero, negative, NaN and infinite lengths are
  // all refused here.
  if (!(def.length > 0) || !std::isfinite(def.length))
    return error = "clip \"" + def.name + "\": length must be a positive number of seconds", false;
  if (!std::isfinite(def.speed)) return error = "clip \"" + def.name + "\": speed must be finite", false;
  for (const auto& e : def.events)
    if (!(e.time >= 0 && e.time <= 1) || e.function.empty())
      return error = "clip \"" + def.name + "\": every event needs a function and a time in 0..1", false;
  return true;
}

bool Animation::BuildStates() {
  // Only the count is compared, so editing a clip in place doesn't rebuild its state. builtFrom_
  // starts at the largest size_t, which makes the first call build even for an empty list.
  if (builtFrom_ == clips.size()) return true;
  std::vector<std::unique_ptr<AnimationState>> built;
  for (const AnimationClipDef& def : clips) {
    std::string error;
    if (!Valid(def, error)) {
      world().log().Error(fmt::format("Animation on '{}': {}; the clip is left out.", gameObject().Path(), error));
      continue;
    }
    // A state whose name is still listed moves over with its time, weight and fade, so a rebuild
    // doesn't restart what plays. The null check skips entries this loop has already moved out.
    auto same = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s && s->name() == def.name; });
    if (same != states_.end()) built.push_back(std::move(*same));
    else built.push_back(std::make_unique<AnimationState>(def, wrapMode));
  }
  states_ = std::move(built);
  // The count includes clips that were left out; otherwise one invalid clip would cause a rebuild,
  // and its error, on every call.
  builtFrom_ = clips.size();
  return true;
}

bool Animation::AddClip(AnimationClipDef def) {
  std::string error;
  if (!Valid(def, error)) {
    world().log().Error(fmt::format("Animation on '{}': {}; AddClip ignored.", gameObject().Path(), error));
    return false;
  }
  // Clips put straight into `clips` get their states now, because the count stored at the end
  // marks them as built.
  BuildStates();
  auto it = std::find_if(clips.begin(), clips.end(), [&](const AnimationClipDef& c) { return c.name == def.name; });
  auto st = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name() == def.name; });
  // The state takes a copy, since `def` itself is moved into `clips` below. A replaced clip stops
  // playing: its new state starts disabled at time 0, and pointers to the old one are no longer
  // valid.
  auto state = std::make_unique<AnimationState>(def, wrapMode);
  if (st != states_.end()) *st = std::move(state);
  else states_.push_back(std::move(state));
  if (it != clips.end()) *it = std::move(def);
  else clips.push_back(std::move(def));
  builtFrom_ = clips.size();
  return true;
}

AnimationState* Animation::GetState(std::string_view name) {
  BuildStates();
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  if (name.empty()) name = clip;
  AnimationState* target = GetState(name);
  if (!target) {
    std::string key(name);
    // Each missing name is reported once per component, so a call repeated every frame doesn't
    // flood the log.
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      world().log().Warning(fmt::format("Animation on '{}': there is no clip \"{}\"; Play ignored.", gameObject().Path(), name));
    }
    return false;
  }
  for (auto& s : states_) {
    s->enabled = false;
    s->weight = 0;
    s->fadeRate_ = 0;
  }
  target->enabled = true;
  target->time = 0;
  target->weight = 1;
  target->fadeTarget_ = 1;
  // Lets Step fire an event that sits exactly on the starting time; otherwise only times after it
  // count.
  target->fresh_ = true;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* target = GetState(name);
  if (!target) {
    Play(name);  // logs
    return;
  }
  if (!(fadeLength > 0) || !std::isfinite(fadeLength)) {
    Play(name);
    return;
  }
  // Weight per second for the full 0..1 range: a fadeLength of 0.25 gives 4, so a clip at weight
  // 0.5 has faded out after 0.125 seconds.
  const float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    s->fadeTarget_ = 0;
    s->fadeRate_ = rate;
  }
  // A target that already plays keeps its time and weight and just fades back up, so repeated
  // calls don't restart it.
  if (!target->enabled) {
    target->enabled = true;
    target->time = 0;
    target->weight = 0;
    target->fresh_ = true;
  }
  target->fadeTarget_ = 1;
  target->fadeRate_ = rate;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0;
    s->weight = 0;
    s->fadeRate_ = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0;
    s->weight = 0;
    s->fadeRate_ = 0;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name() == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::OnCreate() { BuildStates(); }
void Animation::OnEnable() { world().system<AnimationSystem>().Add(*this); }
void Animation::OnDisable() {
  if (auto* s = world().findSystem<AnimationSystem>()) s->Remove(*this);
}
void Animation::OnStart() {
  // A clip started before OnStart wins over the default one.
  if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::Step(float dt) {
  if (!std::isfinite(dt) || dt < 0) return;
  BuildStates();
  due_.clear();
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled) continue;
    if (s.fadeRate_ > 0) {
      s.weight = math::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
      if (s.weight == s.fadeTarget_) s.fadeRate_ = 0;
      // A clip that has just faded out leaves before its time advances, so it fires no events in
      // this step.
      if (s.weight <= 0 && s.fadeTarget_ <= 0) {
        s.enabled = false;
        s.time = 0;
        continue;
      }
    }
    const float len = s.length();
    const float before = s.time / len;
    s.time += dt * s.speed;
    float after = s.time / len;
    const bool fresh = s.fresh_;
    s.fresh_ = false;
    const bool wraps = s.wrap_ == WrapMode::Loop || s.wrap_ == WrapMode::PingPong;
    if (!wraps) after = std::min(after, 1.0f);
    if (after >= before) {
      for (size_t i = 0; i < s.events().size(); ++i) {
        const float e = s.events()[i].time;
        int n = 0;
        if (wraps) {
          // Counts the loops in which the event is passed: from 0.9 to 2.3 with e = 0.25 this is
          // floor(2.05) - floor(0.65) = 2, for 1.25 and 2.25.
          double c = std::floor(static_cast<double>(after) - e) - std::floor(static_cast<double>(before) - e);
          if (fresh && std::floor(static_cast<double>(before) - e) == static_cast<double>(before) - e) c += 1;
          n = static_cast<int>(std::min<double>(c, kMaxEventRepeats));
        } else if ((e > before || (fresh && e >= before)) && e <= after && before <= 1.0f) {
          n = before < 1.0f || fresh ? 1 : 0;
        }
        for (int k = 0; k < n; ++k) due_.push_back({&s, i});
      }
    }
    // This runs after the events are gathered, so one at time 1 still fires although the clip is
    // already rewound.
    if (s.wrap_ == WrapMode::Once && s.time >= len) {
      s.enabled = false;
      s.time = 0;
      s.weight = 0;
    } else if (s.wrap_ == WrapMode::ClampForever && s.time > len) {
      s.time = len;
    }
  }
  // States are owned here and never freed during the dispatch below; a method that adds a
  // clip replaces at most the state of that name, so look each one up again first.
  std::vector<Due> due;
  due.swap(due_);
  for (const Due& d : due) {
    auto alive = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.get() == d.state; });
    if (alive == states_.end()) continue;
    const AnimationEvent& e = d.state->events()[d.index];
    if (DispatchAnimationEvent(gameObject(), e).receivers == 0) {
      std::string key = "event:" + e.function;
      if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        world().log().Warning(fmt::format("Animation on '{}': event \"{}\" of clip \"{}\" has no receiver.", gameObject().Path(),
                                          e.function, d.state->name()));
      }
    }
    // An event that disables the component or its object drops the remaining ones.
    if (!isActiveAndEnabled()) break;
  }
}

}  // namespace gorrim
