/*
 * Gives a renderer its shared asset or its own paintable copy, and lists it with the RenderSystem
 * while enabled.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace gorrim {

const Material& Renderer::sharedMaterial() {
  return world().system<RenderSystem>().materials().Get(materialName, "Renderer on '" + gameObject().Path() + "'");
}

Material& Renderer::material() {
  // The name field may be changed directly (content, tools); follow it.
  if (!instance_ || instanceOf_ != materialName) {
    // Copies the asset over the old copy, so paint applied under the previous name is lost.
    instance_ = sharedMaterial();
    instanceOf_ = materialName;
  }
  return *instance_;
}

void Renderer::SetMaterial(std::string name) {
  materialName = std::move(name);
  // Dropped even when the name is unchanged, so setting the same material again undoes any
  // painting.
  instance_.reset();
}

void Renderer::OnEnable() { world().system<RenderSystem>().Add(*this); }
void Renderer::OnDisable() {
  if (auto* s = world().findSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace gorrim
