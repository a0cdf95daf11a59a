#pragma once
// The rendering state of a world: the background-blur switch, the scene-wide render
// settings, the material cache, and the lists of what is enabled (renderers, line renderers,
// lights, lens flares, cameras, blur sources), kept from the components' OnEnable /
// OnDisable so a drawing backend reads them each frame without walking every object.
// Without a window this state is all there is (the null backend); the windowed runner draws
// from it once the world's step has returned, then paints the frame's GUI commands over it.
// The screen's size and cursor flags are the core's (engine/core/ScreenState.h).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/MaterialCache.h"
#include "engine/render/RenderSettings.h"

namespace gorrim {

class Renderer;
class LineRenderer;
class Light;
class LensFlare;
class Camera;
class BackgroundBlur;

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  int order() const override { return 200; }

  // --- blurred translucent background behind menus: on while switched on here or while a
  // BackgroundBlur component is enabled.
  void SetBackgroundBlur(bool on) { blurSwitch_ = on; }
  bool backgroundBlur() const { return blurSwitch_ || !blurs_.empty(); }
  // The first enabled blur source, or null.
  BackgroundBlur* blurSource() const { return blurs_.empty() ? nullptr : blurs_.front(); }

  // --- sky, ambient light, fog
  RenderSettings& renderSettings() { return settings_; }
  const RenderSettings& projectRenderSettings() const { return project_; }
  // Validates a "render" block whole, then applies it: at once for the project; for a scene
  // once the scene has been built (on the project's settings), so a refused load changes
  // nothing. False with a message on bad input.
  bool ApplySettingsBlock(const nlohmann::json& block, SettingsScope scope, std::string& error);

  MaterialCache& materials() { return materials_; }

  // --- what is enabled, in the order it was enabled. Renderers excludes line renderers.
  // Do not enable or disable components while walking these lists.
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<LensFlare*>& lensFlares() const { return flares_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The camera the window shows and Camera::main() returns: the view camera while one is set
  // and enabled on an active object; otherwise the first enabled camera on an active object
  // tagged "MainCamera", or null.
  Camera* mainCamera() const;
  // The view camera: a player's first-person camera takes the view while that player plays,
  // over every scene camera, tagged or not. Null (or a camera that is switched off or gone)
  // hands the view back to the scene's cameras.
  void SetViewCamera(Camera* camera);
  Camera* viewCamera() const;

  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(LensFlare& f);
  void Remove(LensFlare& f);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(BackgroundBlur& b);
  void Remove(BackgroundBlur& b);

  void OnSceneBuilt() override;
  void OnFrameEnd() override;

 private:
  World& world_;
  bool blurSwitch_ = false;
  RenderSettings settings_;
  RenderSettings project_;
  std::optional<RenderSettings> pendingScene_;
  MaterialCache materials_;
  std::vector<Renderer*> renderers_;
  std::vector<LineRenderer*> lines_;
  std::vector<Light*> lights_;
  std::vector<LensFlare*> flares_;
  std::vector<Camera*> cameras_;
  Ref<Camera> viewCamera_;
  std::vector<BackgroundBlur*> blurs_;
};

}  // namespace gorrim
