#pragma once
// Base of everything drawn for an object: an enabled flag (the component's) and a material.
//
// `material()` is this renderer's own copy of its material asset, made on first use:
// game code paints it (an alert marker turning red) without touching other renderers of the
// same asset. `sharedMaterial()` is the asset itself.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace gorrim {

class RenderSystem;

class Renderer : public Component {
 public:
  std::string materialName;  // content field "material": content/materials/<name>.json; empty for the default grey

  Material& material();
  const Material& sharedMaterial();
  // Switches to another material asset; the renderer's copy restarts from that asset.
  void SetMaterial(std::string name);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<Material> instance_;
  std::string instanceOf_;
};

}  // namespace gorrim
