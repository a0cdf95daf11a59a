#pragma once
// Makes every scene load of a world visible: from the frame a load is requested until the new
// scene has run kHoldFrames frames (and at least kHoldSeconds of real time), a scene load counts as in
// progress; the live FadeComponent is held opaque with its loader shown, then fades out at
// kFadeOutRate. A load that destroyed the fade with everything else (the scenario's clean
// scene changes) gets a new one, a copy of the template "Fade" that survives later loads.
//
// The first FadeComponent created in a world starts it (the landing scene carries one).
#include "engine/core/World.h"

namespace gorrim {

class FadeComponent;

class SceneFade : public WorldSystem {
 public:
  static constexpr int kHoldFrames = 3;
  static constexpr float kHoldSeconds = 0.1f;
  static constexpr float kFadeOutRate = 8.0f;  // per second: gone within about 0.6 s
  static constexpr const char* kTemplate = "Fade";

  explicit SceneFade(World& world);
  static void Watch(World& world) { world.system<SceneFade>(); }
  // A scene load is requested, being built, or finished less than the hold ago.
  static bool Loading(World& world);

  void OnFrameBegin() override;

 private:
  void AfterLoad();
  FadeComponent* LiveFade() const;

  World& world_;
  int framesSinceLoad_ = 1 << 20;
  double loadedAt_ = -1e9;  // real time of the last completed load
  bool holding_ = false;
};

}  // namespace gorrim
