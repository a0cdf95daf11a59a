#pragma once
// A barrier that exists only while the marker shows `Active`: its collider is enabled then
// (and its mesh shown, when `ActiveMesh`), and both are off otherwise, from creation on.
//
// Expects: a mesh renderer and a collider on this object; `Marker` set, or an object named
// "Cone" with a renderer in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class MeshRenderer;
class Renderer;

class Forceup : public Component {
 public:
  Ref<Renderer> Marker;  // filled from "Cone" when empty
  Color Active = Color::Clear();
  bool ActiveMesh = false;  // show the mesh too while active
  Ref<MeshRenderer> mesh;   // its own, taken when created
  Ref<Collider> collis;     // its own, taken when created

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Show(bool on);
};

}  // namespace gorrim
