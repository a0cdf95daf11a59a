#pragma once
// One clip of a legacy clip player (Animation), as it plays: time, speed, weight and the
// parts of the body it is restricted to.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Ref.h"

namespace gorrim {

class GameObject;
class Transform;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
std::span<const std::string_view> GorrimEnumNames(WrapMode);

// A clip as content describes it.
struct AnimationClipDef {
  std::string name;
  float length = 1;                       // seconds [Limit: > 0]
  WrapMode wrapMode = WrapMode::Default;  // Default: the player's wrapMode
  float speed = 1;
  std::vector<AnimationEvent> events;  // time normalised, 0..1

  static void Describe(RecordFields<AnimationClipDef>& f);
};

struct MixingTransform {
  Ref<GameObject> bone;
  bool recursive = true;
};

class AnimationState {
 public:
  AnimationState(AnimationClipDef def, WrapMode playerWrap);

  const std::string& name() const { return def_.name; }
  float length() const { return def_.length; }
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode m);
  const std::vector<AnimationEvent>& events() const { return def_.events; }

  float speed = 1;
  float time = 0;  // seconds since the clip started (unwrapped)
  float weight = 0;
  bool enabled = false;  // playing
  // Position in the clip, 0..1 within a loop (ping-pong folds back).
  float normalizedTime() const;

  // Restricts the clip to `bone` (and its children when `recursive`). Adding one that is
  // already there changes nothing, so a component may call this every frame.
  void AddMixingTransform(Transform& bone, bool recursive = true);
  void RemoveMixingTransform(Transform& bone);
  const std::vector<MixingTransform>& mixingTransforms() const { return mixing_; }

 private:
  friend class Animation;
  AnimationClipDef def_;
  WrapMode wrap_;
  float fadeTarget_ = 0;
  float fadeRate_ = 0;  // weight per second; 0 when not fading
  bool fresh_ = true;
  std::vector<MixingTransform> mixing_;
};

}  // namespace gorrim
