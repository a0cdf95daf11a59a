#pragma once
// Plays `AudioS` once at its position the first frame its own renderer shows `vet`, then
// never again. Until then it writes "false" every frame (at debug level); when it fires,
// "SoundRun".
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class Renderer;

class ColorUpd : public Component {
 public:
  Ref<Renderer> rend;  // its own, taken when created
  Color vet = Color::Clear();
  AudioClipRef AudioS;
  bool block = false;  // fired

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace gorrim
