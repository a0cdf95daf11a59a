/*
 * Keeps the lists of enabled components, picks the camera to show and manages the render settings
 * in three stages. The project's settings are the base, a scene's block waits as pending, and
 * OnSceneBuilt makes one of the two live. Components add and remove themselves, and the lists hold
 * plain pointers, so a component must be removed before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"

namespace gorrim {

namespace {

// Adding an item twice keeps its first place, so the list stays in the order of enabling without
// duplicates.
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}

}  // namespace

// The reader holds the world by reference, so the world must outlive the material cache.
RenderSystem::RenderSystem(World& world)
    : world_(world), materials_([&world](const std::string& rel) { return ContentLibrary::ReadFor(world, rel); }, world.log()) {}

bool RenderSystem::ApplySettingsBlock(const nlohmann::json& block, SettingsScope scope, std::string& error) {
  RenderSettings s = project_;  // scene blocks overlay the project block
  ReadContext ctx;
  if (!FieldCodec<RenderSettings>::Read(s, block, ctx, error)) return false;
  if (s.fogDensity < 0) return error = "fogDensity must be 0 or more", false;
  // Tests the merged values, not just the block's own: with an inherited end of 300, a scene block
  // giving only a start of 400 is refused. Equal distances pass.
  if (s.fogEndDistance < s.fogStartDistance) return error = "fogEndDistance must not be below fogStartDistance", false;
  if (scope == SettingsScope::Project) {
    project_ = s;
    settings_ = s;
  } else {
    // The live settings stay as they are until OnSceneBuilt, so the scene still running keeps its
    // look during a load.
    pendingScene_ = s;
  }
  return true;
}

void RenderSystem::OnSceneBuilt() {
  // Each scene starts from the project's look; a scene without a block gets exactly that.
  settings_ = pendingScene_ ? *pendingScene_ : project_;
  pendingScene_.reset();
}

void RenderSystem::OnFrameEnd() {
  // A block read for a load that was then refused must not leak into a later scene.
  pendingScene_.reset();
}

void RenderSystem::SetViewCamera(Camera* camera) { viewCamera_ = camera; }

Camera* RenderSystem::viewCamera() const {
  Camera* v = viewCamera_.get();
  return v && v->isActiveAndEnabled() ? v : nullptr;
}

Camera* RenderSystem::mainCamera() const {
  if (Camera* v = viewCamera()) return v;
  // The list holds enabled cameras in order of enabling, so the first tagged one wins and `depth`
  // plays no part.
  for (Camera* c : cameras_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void RenderSystem::Add(Renderer& r) {
  // A line renderer goes on its own list and not on the general one; Remove makes the same test so
  // that it searches the list Add used.
  if (auto* l = dynamic_cast<LineRenderer*>(&r)) AddTo(lines_, l);
  else AddTo(renderers_, &r);
}
void RenderSystem::Remove(Renderer& r) {
  if (auto* l = dynamic_cast<LineRenderer*>(&r)) RemoveFrom(lines_, l);
  else RemoveFrom(renderers_, &r);
}
void RenderSystem::Add(Light& l) { AddTo(lights_, &l); }
void RenderSystem::Remove(Light& l) { RemoveFrom(lights_, &l); }
void RenderSystem::Add(LensFlare& f) { AddTo(flares_, &f); }
void RenderSystem::Remove(LensFlare& f) { RemoveFrom(flares_, &f); }
void RenderSystem::Add(Camera& c) { AddTo(cameras_, &c); }
void RenderSystem::Remove(Camera& c) { RemoveFrom(cameras_, &c); }
void RenderSystem::Add(BackgroundBlur& b) { AddTo(blurs_, &b); }
void RenderSystem::Remove(BackgroundBlur& b) { RemoveFrom(blurs_, &b); }

}  // namespace gorrim
