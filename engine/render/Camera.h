#pragma once
// A perspective camera looking along its object's forward (+Z), with +Y up and +X right.
// It covers the whole screen of its world (RenderSystem's size).
//
// Screen points are in pixels with the origin at the lower left; their z is the distance
// along the view direction (negative behind the camera). Viewport points are the same in
// 0..1.
#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace gorrim {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
std::span<const std::string_view> GorrimEnumNames(CameraClearFlags);

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order: higher draws later, on top
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};

  // The camera the window shows in the current world: the view camera while one is set (a
  // playing player's camera, RenderSystem::SetViewCamera), else the first enabled camera on
  // an active object tagged "MainCamera", in the order the cameras were enabled; null when
  // there is none.
  static Camera* main();
  static Camera* Main(World& world);

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vec3 WorldToScreenPoint(const Vec3& p) const;
  Vec3 WorldToViewportPoint(const Vec3& p) const;
  // Inverses of the two above: z is the distance along the view direction.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  // The ray from the near plane through a screen point (z ignored), direction normalised.
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }
  Ray ViewportPointToRay(const Vec3& viewport) const;

  // Matrices for the drawing backend (right-handed clip space of OpenGL).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float TanHalfFov() const;
};

}  // namespace gorrim
