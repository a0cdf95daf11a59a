/*
 * Binds the names used in content files to the rendering components and their members. Component
 * types go into the global TypeRegistry, and the "render" block goes into the global
 * SettingsRegistry with a handler that passes it to a world's RenderSystem. The strings are part
 * of the content format: changing one changes what content files must say, while a C++ member can
 * be renamed without touching them.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace gorrim {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Global();
  // This key sets the asset's name, not the painted copy; Renderer::material() notices a changed
  // name and copies afresh.
  r.Register<Renderer>("Renderer").Field("material", &Renderer::materialName);
  // Renderer is given as the base here and for the other two drawn types, which do not list
  // "material" themselves.
  r.Register<MeshRenderer, Renderer>("MeshRenderer").Field("mesh", &MeshRenderer::mesh);
  // FindBone tries `bones` first and then searches under `rootBone`, so content may fill in
  // either.
  r.Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
      .Field("mesh", &SkinnedMeshRenderer::mesh)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone);
  r.Register<LineRenderer, Renderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor);
  r.Register<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component in content files
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("flare", &Light::flare);
  r.Register<LensFlare>("LensFlare")
      .Field("flare", &LensFlare::flare)
      .Field("brightness", &LensFlare::brightness)
      .Field("color", &LensFlare::color);
  r.Register<BackgroundBlur>("BackgroundBlur").Field("strength", &BackgroundBlur::strength);

  // The handler captures nothing and receives the world with each call, so one registration serves
  // different worlds.
  SettingsRegistry::Global().Register("render",
                                      [](World& world, const nlohmann::json& block, SettingsScope scope, std::string& error) {
                                        // The result and the message go back unchanged, so a
                                        // refused block is reported in ApplySettingsBlock's words.
                                        return world.system<RenderSystem>().ApplySettingsBlock(block, scope, error);
                                      });
}

}  // namespace gorrim
