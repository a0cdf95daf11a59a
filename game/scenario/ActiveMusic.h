#pragma once
// While its own renderer shows `Active`, keeps a copy of `ob` at its position: a fresh copy
// lives `Repeat` seconds at a time (log line "CubeRed" for each copy).
//
// Expects: a renderer on this object (a marker the AI paints) and `ob` set to a template.
#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class GameObject;
class Renderer;

class ActiveMusic : public Component {
 public:
  static constexpr Name kUpdate2 = "Update2";

  Ref<Renderer> Marker;  // its own, taken when created
  Color Active = Color::Clear();
  Ref<GameObject> ob;    // template copied while the marker shows Active
  float Repeat = 0;      // seconds each copy lives
  Ref<GameObject> pros;  // the live copy

  // Ends the busy period and removes the live copy.
  void Update2();
  bool busy() const { return i; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool i = false;
};

}  // namespace gorrim
