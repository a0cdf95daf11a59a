#pragma once
// The blurred translucent background behind menus, drawn for real: while the render
// system's background blur is on, the frame drawn so far (the scene) is shrunk, blurred
// (a quarter-size copy through separable Gaussian passes, more passes for a higher
// BackgroundBlur::strength) and laid back over the whole frame, darkened, before the GUI is
// painted on top. So the world behind an open inventory or settings panel goes soft and dim
// while the panels stay sharp.
#include <cstdint>
#include <string>

namespace gorrim {

class BackgroundBlurPass {
 public:
  static constexpr int kDownscale = 4;    // the blurred copy is this many times smaller
  static constexpr float kDarken = 0.6f;  // the blurred scene's brightness
  static constexpr int kMaxIterations = 6;

  BackgroundBlurPass() = default;
  ~BackgroundBlurPass();
  BackgroundBlurPass(const BackgroundBlurPass&) = delete;
  BackgroundBlurPass& operator=(const BackgroundBlurPass&) = delete;

  // Compiles the shaders; needs a current context. False with a message when refused.
  bool Init(std::string& error);
  // Blurs the bound default framebuffer of `width` x `height` in place. `strength` 1 is the
  // standard blur; each further unit adds a pair of passes (up to kMaxIterations).
  void Apply(int width, int height, float strength);

 private:
  void Resize(int width, int height);

  uint32_t blurProgram_ = 0, compositeProgram_ = 0, vao_ = 0;
  uint32_t small_[2] = {0, 0};  // ping-pong textures at 1/kDownscale
  uint32_t fbo_[2] = {0, 0};
  int width_ = 0, height_ = 0, smallW_ = 0, smallH_ = 0;
};

}  // namespace gorrim
