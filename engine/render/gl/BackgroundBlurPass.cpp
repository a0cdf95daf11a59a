/*
 * Blurs the frame already drawn in the default framebuffer and writes it back darkened. Init
 * builds the programs and must succeed before Apply does anything. Apply shrinks the frame into
 * the first of two small textures, blurs back and forth between them, then stretches the result
 * over the screen. The calls, the destructor included, need the same GL context to be current.
 */
#include "engine/render/gl/BackgroundBlurPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"

namespace gorrim {

namespace {

// One triangle that covers the screen, from the vertex index alone (no buffers).
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A 9-tap Gaussian along uStep in five linearly filtered fetches.
const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * 0.2270270270;
  c += (texture(uTex, vUv + uStep * 1.3846153846) + texture(uTex, vUv - uStep * 1.3846153846)) * 0.3162162162;
  c += (texture(uTex, vUv + uStep * 3.2307692308) + texture(uTex, vUv - uStep * 3.2307692308)) * 0.0702702703;
  fragColor = c;
}
)";

const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uDarken;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb * uDarken, 1.0); }
)";

// Creates the texture on first use and afterwards just gives the same name new storage, so a
// resize does not leak textures.
void MakeTexture(uint32_t& tex, int w, int h) {
  if (!tex) glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There are no mipmaps, and GL's default minifying filter needs them; linear filtering also
  // serves the blur, whose offsets fall between texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Blur taps beyond the border repeat the edge texel instead of bringing in colour from the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

BackgroundBlurPass::~BackgroundBlurPass() {
  // Both names are generated together, so testing the first covers the pair.
  if (fbo_[0]) glDeleteFramebuffers(2, fbo_);
  if (small_[0]) glDeleteTextures(2, small_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (blurProgram_) glDeleteProgram(blurProgram_);
  if (compositeProgram_) glDeleteProgram(compositeProgram_);
}

bool BackgroundBlurPass::Init(std::string& error) {
  blurProgram_ = gl::LinkProgram(kFullScreenVertex, kBlurFragment, error);
  if (!blurProgram_) return false;
  compositeProgram_ = gl::LinkProgram(kFullScreenVertex, kCompositeFragment, error);
  if (!compositeProgram_) return false;
  // Holds no attributes, but a core profile requires a bound vertex array for drawing.
  glGenVertexArrays(1, &vao_);
  return true;
}

void BackgroundBlurPass::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  // At least one texel a side, since a window narrower than kDownscale would otherwise divide to
  // 0.
  smallW_ = std::max(1, width / kDownscale), smallH_ = std::max(1, height / kDownscale);
  if (!fbo_[0]) glGenFramebuffers(2, fbo_);
  for (int i = 0; i < 2; ++i) {
    MakeTexture(small_[i], smallW_, smallH_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, small_[i], 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BackgroundBlurPass::Apply(int width, int height, float strength) {
  if (!blurProgram_ || width <= 0 || height <= 0) return;
  Resize(width, height);
  // These would interfere with the full-screen draws, and the scissor would clip the blit as well.
  // They are left off on return, so later drawing must enable what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);

  // The frame so far, shrunk into the small copy by the blit (the passes below smooth what
  // the linear shrink leaves out). A full-size copy sampled by a first pass cost about as
  // much again on a software renderer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_[0]);
  glBlitFramebuffer(0, 0, width, height, 0, 0, smallW_, smallH_, GL_COLOR_BUFFER_BIT, GL_LINEAR);

  glUseProgram(blurProgram_);
  glUniform1i(glGetUniformLocation(blurProgram_, "uTex"), 0);
  const GLint step = glGetUniformLocation(blurProgram_, "uStep");
  // Strength is rounded and one is added: 0 gives one iteration and 1.5 gives three, if
  // kMaxIterations allows. Negative values still give one.
  const int iterations = std::clamp(static_cast<int>(std::lround(strength)) + 1, 1, kMaxIterations);
  glViewport(0, 0, smallW_, smallH_);
  int src = 0;
  // Two passes an iteration, across and then down, because a Gaussian splits into two
  // one-dimensional blurs. The target is the texture not being read, as sampling the one being
  // drawn to is undefined in GL.
  for (int i = 0; i < iterations * 2; ++i) {
    const bool vertical = i % 2 == 1;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1 - src]);
    glBindTexture(GL_TEXTURE_2D, small_[src]);
    // A step of one texel in texture coordinates: at a small width of 320 the horizontal pass
    // moves by 1/320 and the vertical component is 0.
    glUniform2f(step, vertical ? 0.0f : 1.0f / static_cast<float>(smallW_), vertical ? 1.0f / static_cast<float>(smallH_) : 0.0f);
    // Indices 0, 1 and 2 give corners (-1,-1), (3,-1) and (-1,3), a triangle that contains the
    // whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    src = 1 - src;
  }

  // Back over the whole frame, darkened.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The viewport was set to the small size for the blur, so it must be widened again.
  glViewport(0, 0, width, height);
  glUseProgram(compositeProgram_);
  glUniform1i(glGetUniformLocation(compositeProgram_, "uTex"), 0);
  glUniform1f(glGetUniformLocation(compositeProgram_, "uDarken"), kDarken);
  // `src` is the texture written last; the even number of passes brings it back to 0.
  glBindTexture(GL_TEXTURE_2D, small_[src]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace gorrim
