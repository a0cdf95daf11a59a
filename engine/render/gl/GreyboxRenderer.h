#pragma once
// Draws a world's rendering state into the current OpenGL 3.3 core context as a greybox:
// every enabled MeshRenderer / SkinnedMeshRenderer as its primitive (a mesh asset stands in
// as a cube), flat-shaded in its material colour by the scene's lights plus the ambient
// light, with fog; line renderers as camera-facing ribbons; the sky as the clear colour.
//
// Everything is read each frame (a material painted by game code shows at once). The view
// is RenderSystem::mainCamera(), else the first enabled camera, else a default view over
// the origin. Without any enabled light a soft light from above stands in, so an unlit
// greybox stays readable. While the background blur is on (RenderSystem::backgroundBlur) the
// finished scene is blurred and darkened in place (BackgroundBlurPass), under the GUI.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/gl/BackgroundBlurPass.h"

namespace gorrim {

class RenderSystem;

class GreyboxRenderer {
 public:
  static constexpr int kMaxLights = 8;

  GreyboxRenderer() = default;
  ~GreyboxRenderer();
  GreyboxRenderer(const GreyboxRenderer&) = delete;
  GreyboxRenderer& operator=(const GreyboxRenderer&) = delete;

  // Compiles the shaders and uploads the primitive meshes; needs a current context. False
  // with a message when the driver refuses a shader.
  bool Init(std::string& error);
  // Draws the frame into the bound framebuffer of `width` x `height` pixels, blurred when
  // the render system's background blur is on, unless `blurScene` is false (the GUI then
  // says where the blur goes: BlurFrame).
  void Draw(World& world, int width, int height, bool blurScene = true);
  // Blurs and darkens the bound framebuffer as the background blur does (the first enabled
  // source's strength).
  void BlurFrame(World& world, int width, int height);

  // What the last Draw drew (for the frame statistics line).
  int lastDrawCalls() const { return drawCalls_; }

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct View {
    glm::mat4 viewProj;
    Vec3 position;
    Color clear;
  };
  View PickView(World& world, RenderSystem& rs, int width, int height) const;
  void DrawMeshes(World& world, RenderSystem& rs, const View& view);
  void DrawLines(RenderSystem& rs, const View& view);

  uint32_t litProgram_ = 0, lineProgram_ = 0;
  std::unordered_map<std::string, GpuMesh> meshes_;
  uint32_t lineVao_ = 0, lineVbo_ = 0;
  std::vector<float> lineVertices_;
  BackgroundBlurPass blur_;
  int drawCalls_ = 0;
  bool ready_ = false;
};

}  // namespace gorrim
