#pragma once
// The full-screen fade with its loading indicator.
//
// Every frame Alpha moves towards its target by the fraction Delay x frame time (clamped to
// 0..1); the GUI pass draws BG over the whole screen tinted to that opacity, above every
// other layer (kDepth), and nothing at 0.01 or below. While a scene load is in progress
// (SceneFade::Loading) the `loader` object is shown, else hidden.
//
// Every level load shows it: SceneFade keeps one fade alive across loads (the landing
// scene's, or a copy of the template "Fade" after a load that destroyed it), holds it opaque
// with the loader from the frame a load is requested until the new level has run a few
// frames, then fades it out.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"

namespace gorrim {

class GameObject;

class FadeComponent : public Component {
 public:
  // GUI depth of the fade: lower draws on top, and the HUD, the menus and the immediate-mode
  // windows all draw at 0 or above (the loader's canvas sits at kDepth - 1, over the fade).
  static constexpr int kDepth = -100;

  TextureRef BG;           // drawn over the screen
  TextureRef LoadingBG;    // drawn under the loader while a load is in progress (optional)
  float Alpha = 0;         // current opacity
  float Delay = 0.5f;      // approach rate, per second
  Ref<GameObject> loader;  // shown while a scene load is in progress

  // Alpha = start, target = end, Delay = delay.
  void Fade(float start, float end, float delay);
  void Fade(float start, float end) { Fade(start, end, 1); }
  float alphaTarget() const { return alphaTarget_; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnGui() override;

 private:
  void ShowLoader(bool loading);

  float alphaTarget_ = 0;
};

}  // namespace gorrim
