#pragma once
// Legacy clip player: named clips with a length, a wrap mode and events, played one at a
// time or cross-faded. It moves nothing itself; it keeps what plays (for the renderer)
// and calls the clips' events on the object's components, like the Animator does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace gorrim {

class Animation : public Component {
 public:
  std::string clip;  // the default clip: played by Play() and, when set, at start
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;  // for clips that leave theirs at Default
  std::vector<AnimationClipDef> clips;

  // Starts `name` (the default clip when empty) from its beginning and stops every other
  // clip. Returns false, with a warning, when there is no such clip.
  bool Play(std::string_view name = {});
  // Fades `name` in and every other playing clip out over `fadeLength` seconds.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // The state of a clip, or null when there is none of that name.
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  AnimationState* GetState(std::string_view name);
  // Adds (or replaces) a clip. Returns false, with a log line, for an invalid clip.
  bool AddClip(AnimationClipDef def);
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  // Advances every playing clip by `dt`; the animation system calls it each frame.
  void Step(float dt);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  bool BuildStates();
  bool Valid(const AnimationClipDef& def, std::string& error) const;
  std::vector<std::unique_ptr<AnimationState>> states_;
  size_t builtFrom_ = static_cast<size_t>(-1);  // clips.size() when the states were built
  std::vector<std::string> warned_;
  struct Due {
    AnimationState* state;
    size_t index;
  };
  std::vector<Due> due_;
};

}  // namespace gorrim
