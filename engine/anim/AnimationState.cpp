/*
 * Keeps one clip's playing values, settles its wrap mode and maintains the list of bones it is
 * restricted to. `time` runs on unwrapped and is folded into 0..1 only when normalizedTime is
 * read.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace gorrim {

namespace {
// Listed in the order of the WrapMode enumerators; keep the two in step.
constexpr std::string_view kWrapNames[] = {"Default", "Once", "Loop", "PingPong", "ClampForever"};
}

std::span<const std::string_view> GorrimEnumNames(WrapMode) { return kWrapNames; }

void AnimationClipDef::Describe(RecordFields<AnimationClipDef>& f) {
  f.Field("name", &AnimationClipDef::name)
      .Field("length", &AnimationClipDef::length)
      .Field("wrapMode", &AnimationClipDef::wrapMode)
      .Field("speed", &AnimationClipDef::speed)
      .Field("events", &AnimationClipDef::events);
}

AnimationState::AnimationState(AnimationClipDef def, WrapMode playerWrap) : speed(def.speed), def_(std::move(def)) {
  // The clip's own mode comes first, then the player's, then Once, so `wrap_` never stays Default.
  wrap_ = def_.wrapMode == WrapMode::Default ? playerWrap : def_.wrapMode;
  if (wrap_ == WrapMode::Default) wrap_ = WrapMode::Once;
}

void AnimationState::SetWrapMode(WrapMode m) { wrap_ = m == WrapMode::Default ? WrapMode::Once : m; }

float AnimationState::normalizedTime() const {
  float n = time / def_.length;
  switch (wrap_) {
    // floor makes negative times wrap as well: -0.25 reads as 0.75.
    case WrapMode::Loop: return n - std::floor(n);
    case WrapMode::PingPong: {
      // The period is two clip lengths: n = 1.25 reads as 0.75 on the way back, and 2.25 as 0.25.
      float m = n - 2.0f * std::floor(n / 2.0f);
      return m <= 1.0f ? m : 2.0f - m;
    }
    default: return std::clamp(n, 0.0f, 1.0f);
  }
}

void AnimationState::AddMixingTransform(Transform& bone, bool recursive) {
  GameObject* go = &bone.gameObject();
  for (auto& m : mixing_)
    if (m.bone.get() == go) {
      m.recursive = recursive;
      return;
    }
  std::erase_if(mixing_, [](const MixingTransform& m) { return !m.bone; });
  mixing_.push_back({go, recursive});
}

void AnimationState::RemoveMixingTransform(Transform& bone) {
  std::erase_if(mixing_, [&](const MixingTransform& m) { return !m.bone || m.bone.get() == &bone.gameObject(); });
}

}  // namespace gorrim
