/*
 * Registers cameras with the render system and converts points between world, viewport (0 to 1
 * across the view) and screen pixels. The conversions share TanHalfFov and the aspect ratio taken
 * from the world's ScreenState, and the screen variants only scale by the pixel size before or
 * after the viewport ones. In view space +Z points forward, and z carries depth along that axis,
 * not distance from the camera.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenState.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

namespace {
constexpr std::string_view kClearNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
}

std::span<const std::string_view> GorrimEnumNames(CameraClearFlags) { return kClearNames; }

Camera* Camera::main() {
  World* w = World::Current();
  return w ? Main(*w) : nullptr;
}

Camera* Camera::Main(World& world) {
  auto* s = world.findSystem<RenderSystem>();
  return s ? s->mainCamera() : nullptr;
}

void Camera::OnEnable() { world().system<RenderSystem>().Add(*this); }
void Camera::OnDisable() {
  if (auto* s = world().findSystem<RenderSystem>()) s->Remove(*this);
}

int Camera::pixelWidth() const { return world().system<ScreenState>().width(); }
int Camera::pixelHeight() const { return world().system<ScreenState>().height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::TanHalfFov() const {
  // A field of view outside (0, 180) has no projection; clamp rather than divide by zero.
  float fov = math::Clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 0.01f, 179.0f);
  return std::tan(fov * 0.5f * math::kDeg2Rad);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& p) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (p - t.position());
  const float th = TanHalfFov();
  if (std::fabs(local.z) < 1e-12f) return {0.5f, 0.5f, 0.0f};
  // With a 90 degree field of view th is 1, so local y 5 at depth 10 gives 0.5 and a viewport y of
  // 0.75. Behind the camera z is negative and x and y come out mirrored, so check the sign of z.
  const float x = local.x / (local.z * th * aspect());
  const float y = local.y / (local.z * th);
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
  Vec3 v = WorldToViewportPoint(p);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  const float th = TanHalfFov();
  const Vec3 local((v.x * 2.0f - 1.0f) * th * aspect() * v.z, (v.y * 2.0f - 1.0f) * th * v.z, v.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  return ViewportToWorldPoint({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Ray Camera::ViewportPointToRay(const Vec3& v) const {
  const float th = TanHalfFov();
  const Vec3 local((v.x * 2.0f - 1.0f) * th * aspect(), (v.y * 2.0f - 1.0f) * th, 1.0f);
  const Quat r = transform().rotation();
  Ray ray;
  // At local z 1, scaling by nearClipPlane puts the origin on the near plane, not at the camera
  // position.
  ray.origin = transform().position() + r * (local * nearClipPlane);
  ray.direction = glm::normalize(r * local);
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec3& s) const {
  return ViewportPointToRay({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), 0.0f});
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Our view space looks along +Z; OpenGL's along -Z. Flip Z after the inverse transform.
  glm::mat4 view =
      glm::mat4_cast(glm::inverse(transform().rotation())) * glm::translate(glm::mat4(1.0f), -transform().position());
  // A point 10 units ahead ends up at z -10, the side glm::perspective projects by default.
  return glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1)) * view;
}

glm::mat4 Camera::projectionMatrix() const {
  // Keep this clamp equal to the one in TanHalfFov, or picking rays and projected points stop
  // matching this matrix.
  float fov = math::Clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 0.01f, 179.0f);
  return glm::perspective(fov * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace gorrim
