/*
 * Draws one frame as a fixed sequence: choose a view, reset the GL state and clear, draw the
 * meshes, draw the lines, then optionally blur the result. Init must succeed first; it builds two
 * programs, a vertex array per primitive and one shared line buffer, and sets `ready_`, without
 * which Draw and BlurFrame do nothing. One View goes to both drawing steps, so meshes, light
 * choice, fog and ribbons agree on the eye. Meshes stay on the GPU between frames, while line
 * vertices are rebuilt and uploaded each time.
 */
#include "engine/render/gl/GreyboxRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/LineRibbon.h"
#include "engine/render/gl/PrimitiveMesh.h"

namespace gorrim {

namespace {

// Position is the sole vertex input. The world position handed on gives the fragment stage its
// face normal, light distances and fog distance.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
}
)";

// Flat shading from the screen-space derivatives of the world position: one normal per
// face whatever the mesh, always facing the viewer (planes and quads are one-sided meshes
// but lit from either side). World space is left-handed (+X right, +Y up, +Z forward), so
// dFdy x dFdx is the side towards the eye.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position (point, spot) or direction of travel (directional); w: type
uniform vec4 uLightColor[8];  // rgb colour x intensity; a: range
uniform vec4 uLightSpot[8];   // xyz spot direction; w: cosine of the half cone
uniform int uFogMode;         // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;      // density, start, end
out vec4 fragColor;
void main() {
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 L;
    float atten = 1.0;
    if (uLightPos[i].w < 0.5) {
      L = -normalize(uLightPos[i].xyz);
    } else {
      vec3 toLight = uLightPos[i].xyz - vWorld;
      float d = length(toLight);
      L = toLight / max(d, 1e-4);
      float k = clamp(1.0 - d / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
      atten = k * k;
      if (uLightPos[i].w > 1.5) {
        float c = dot(-L, normalize(uLightSpot[i].xyz));
        float outer = uLightSpot[i].w;
        atten *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
      }
    }
    light += uLightColor[i].rgb * max(dot(n, L), 0.0) * atten;
  }
  vec3 c = uColor.rgb * light;
  if (uFogMode != 0) {
    float d = length(vWorld - uEye);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    c = mix(uFogColor, c, f);
  }
  fragColor = vec4(c, uColor.a);
}
)";

// There is no model matrix here because DrawLines has already brought the points into world space.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A name that is no active uniform gives -1, and the glUniform calls ignore that location
// silently, so a misspelt name shows up as a missing effect and not as an error.
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

GreyboxRenderer::~GreyboxRenderer() {
  // The deletions need the context from Init to be current, so the renderer has to be destroyed
  // before that context.
  if (!ready_) return;
  for (auto& [name, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteProgram(litProgram_);
  glDeleteProgram(lineProgram_);
}

bool GreyboxRenderer::Init(std::string& error) {
  litProgram_ = gl::LinkProgram(kLitVertex, kLitFragment, error);
  if (!litProgram_) return false;
  lineProgram_ = gl::LinkProgram(kLineVertex, kLineFragment, error);
  if (!lineProgram_) return false;

  for (std::string_view name : PrimitiveMesh::Names()) {
    // The result is dereferenced unchecked, which relies on Build having a case for every entry of
    // Names(). A name added to the list alone would break this.
    PrimitiveMesh data = *PrimitiveMesh::Build(name);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.positions.size() * sizeof(Vec3)), data.positions.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The element buffer binding is stored in the bound vertex array, so the array must be bound
    // before this line. DrawMeshes can then bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // This call records the buffer now bound to GL_ARRAY_BUFFER, so it has to come after the vbo
    // is bound.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    m.indexCount = static_cast<int>(data.indices.size());
    meshes_.emplace(std::string(name), m);
  }

  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  // Seven floats make a stride of 28 bytes, with the position at offset 0 and the colour at 12.
  // The layout has to match what LineRibbon::Build appends. The buffer may still be empty here,
  // since DrawLines refills the same buffer object.
  const GLsizei stride = LineRibbon::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  if (!blur_.Init(error)) return false;
  ready_ = true;
  return true;
}

GreyboxRenderer::View GreyboxRenderer::PickView(World& world, RenderSystem& rs, int width, int height) const {
  Camera* cam = rs.mainCamera();
  if (!cam && !rs.cameras().empty()) cam = rs.cameras().front();
  const RenderSettings& settings = rs.renderSettings();
  View v;
  if (cam) {
    v.viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    v.position = cam->transform().position();
    v.clear = cam->backgroundColor;
    // The sky replaces the background colour only when the camera asks for it and a sky material
    // is named. Other clear flags make no difference here: Draw still clears both colour and
    // depth.
    if (cam->clearFlags == CameraClearFlags::Skybox && !settings.skybox.empty())
      v.clear = rs.materials().Get(settings.skybox, "the sky").color;
  } else {
    // No camera in the scene: look at the origin from above and behind it.
    v.position = Vec3(0, 12, -24);
    glm::mat4 look = glm::lookAt(v.position, Vec3(0, 0, 0), Vec3(0, 1, 0));
    // The clamps keep a zero-sized surface from dividing by zero: 1280 x 0 gives an aspect of
    // 1280.
    float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    v.viewProj = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f) * look;
    v.clear = !settings.skybox.empty() ? rs.materials().Get(settings.skybox, "the sky").color
                                       : Color(0.19215687f, 0.3019608f, 0.4745098f, 1.0f);
  }
  (void)world;
  return v;
}

void GreyboxRenderer::BlurFrame(World& world, int width, int height) {
  // Whether the blur is switched on is not checked here; that decision is the caller's. Without a
  // source the strength falls back to 1.
  if (!ready_) return;
  const BackgroundBlur* source = world.system<RenderSystem>().blurSource();
  blur_.Apply(width, height, source ? source->strength : 1.0f);
}

void GreyboxRenderer::Draw(World& world, int width, int height, bool blurScene) {
  // Reset before the readiness check, so a frame that draws nothing reports 0 and not the previous
  // count.
  drawCalls_ = 0;
  if (!ready_) return;
  RenderSystem& rs = world.system<RenderSystem>();
  View view = PickView(world, rs, width, height);

  glViewport(0, 0, width, height);
  glClearColor(view.clear.r, view.clear.g, view.clear.b, 1.0f);
  glClearDepth(1.0);
  // State left by earlier drawing must not leak into this frame. The depth mask and the scissor
  // test are set before glClear because both limit what it clears.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  DrawMeshes(world, rs, view);
  DrawLines(rs, view);
  glBindVertexArray(0);
  glUseProgram(0);
  if (blurScene && rs.backgroundBlur()) {
    const BackgroundBlur* source = rs.blurSource();
    blur_.Apply(width, height, source ? source->strength : 1.0f);
  }
}

void GreyboxRenderer::DrawMeshes(World& world, RenderSystem& rs, const View& view) {
  // Uniform values go to the program in use, so this comes before all the glUniform calls below.
  glUseProgram(litProgram_);
  glUniformMatrix4fv(U(litProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniform3f(U(litProgram_, "uEye"), view.position.x, view.position.y, view.position.z);

  const RenderSettings& s = rs.renderSettings();
  glUniform3f(U(litProgram_, "uAmbient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
  // These numbers are the branches in kLitFragment. With fog on, a mode that is neither Linear nor
  // Exponential ends up as 3.
  int fogMode = !s.fog ? 0 : s.fogMode == FogMode::Linear ? 1 : s.fogMode == FogMode::Exponential ? 2 : 3;
  glUniform1i(U(litProgram_, "uFogMode"), fogMode);
  glUniform3f(U(litProgram_, "uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
  glUniform3f(U(litProgram_, "uFogParams"), s.fogDensity, s.fogStartDistance, s.fogEndDistance);

  // Each light fills one vec4 in each array. All kMaxLights entries are uploaded whatever the
  // count, so the constant must stay equal to the array size 8 written in kLitFragment.
  float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, spot[kMaxLights * 4] = {};
  // The shader takes kMaxLights lights: the directional ones, then those whose reach comes
  // nearest the eye, so a house with a lamp in every room lights the rooms around the viewer.
  std::vector<std::pair<float, Light*>> chosen;
  for (Light* l : rs.lights()) {
    if (!l->gameObject().activeInHierarchy()) continue;
    // The key is the distance from the eye to the edge of the light's range, negative once the eye
    // is inside it. A lamp 30 away with range 25 gets 5 and goes before one 10 away with range 2,
    // which gets 8. The huge negative key puts directional lights first.
    const float key =
        l->type == LightType::Directional ? -1e30f : glm::length(l->transform().position() - view.position) - l->range;
    chosen.emplace_back(key, l);
  }
  // Stability keeps equal keys in the order of rs.lights(), which matters for directional lights
  // because they all share one key.
  std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int count = 0;
  for (const auto& [key, l] : chosen) {
    if (count == kMaxLights) break;
    Vec3 p = l->type == LightType::Directional ? l->transform().forward() : l->transform().position();
    Vec3 d = l->transform().forward();
    // The shader compares this with 0.5 and 1.5, so the numeric order matters. Whatever is neither
    // directional nor point is lit as a spot.
    float type = l->type == LightType::Directional ? 0.0f : l->type == LightType::Point ? 1.0f : 2.0f;
    float* pp = pos + count * 4;
    float* cc = col + count * 4;
    float* ss = spot + count * 4;
    pp[0] = p.x, pp[1] = p.y, pp[2] = p.z, pp[3] = type;
    cc[0] = l->color.r * l->intensity, cc[1] = l->color.g * l->intensity, cc[2] = l->color.b * l->intensity;
    cc[3] = l->range;
    ss[0] = d.x, ss[1] = d.y, ss[2] = d.z;
    // spotAngle is the full cone, so 60 degrees becomes the cosine of 30, about 0.866, and the
    // shader fades the light in between there and about 0.9. The lower clamp keeps the cosine
    // below 1, so the two smoothstep edges stay apart; the upper one keeps the half cone under 90
    // degrees.
    ss[3] = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
    ++count;
  }
  if (count == 0) {
    // A stand-in sun from above and to the side, so faces of a lightless scene differ.
    Vec3 d = glm::normalize(Vec3(0.4f, -1.0f, 0.6f));
    pos[0] = d.x, pos[1] = d.y, pos[2] = d.z, pos[3] = 0;
    col[0] = col[1] = col[2] = 0.8f;
    count = 1;
  }
  glUniform1i(U(litProgram_, "uLightCount"), count);
  glUniform4fv(U(litProgram_, "uLightPos"), kMaxLights, pos);
  glUniform4fv(U(litProgram_, "uLightColor"), kMaxLights, col);
  glUniform4fv(U(litProgram_, "uLightSpot"), kMaxLights, spot);

  const GLint model = U(litProgram_, "uModel"), color = U(litProgram_, "uColor");
  // Opaque first, then the translucent ones without depth writes, so what is behind glass
  // is still drawn.
  for (int translucentPass = 0; translucentPass < 2; ++translucentPass) {
    glDepthMask(translucentPass ? GL_FALSE : GL_TRUE);
    for (Renderer* r : rs.renderers()) {
      if (!r->gameObject().activeInHierarchy()) continue;
      std::string_view meshName;
      if (auto* m = dynamic_cast<MeshRenderer*>(r)) meshName = m->mesh;
      else if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) meshName = sk->mesh;
      else continue;
      const Color c = r->material().color;
      // Lets each renderer through in one pass only. Alpha 0.5 is skipped in pass 0 and drawn in
      // pass 1; alpha 1 does the reverse.
      if ((c.a < 0.999f) != (translucentPass == 1)) continue;
      if (c.a <= 0.0f) continue;
      auto it = meshes_.find(std::string(meshName));
      // Init uploads "cube", so this second lookup succeeds; without that entry the iterator used
      // below would be invalid.
      if (it == meshes_.end()) it = meshes_.find("cube");
      glm::mat4 m = r->transform().localToWorldMatrix();
      glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m));
      glUniform4f(color, c.r, c.g, c.b, c.a);
      glBindVertexArray(it->second.vao);
      glDrawElements(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
  }
  glDepthMask(GL_TRUE);
  (void)world;
}

void GreyboxRenderer::DrawLines(RenderSystem& rs, const View& view) {
  // Clearing keeps the vector's capacity, so later frames can reuse the memory.
  lineVertices_.clear();
  for (LineRenderer* l : rs.lineRenderers()) {
    if (!l->gameObject().activeInHierarchy()) continue;
    // Works on a copy, so the transform below does not alter the component's own points.
    std::vector<Vec3> points = l->positions;
    if (!l->useWorldSpace) {
      glm::mat4 m = l->transform().localToWorldMatrix();
      for (Vec3& p : points) p = Vec3(m * glm::vec4(p, 1.0f));
    }
    // Only the points went through the transform, so widths stay in world units even on a scaled
    // object. The ribbon depends on the eye position, hence the rebuild each frame.
    LineRibbon::Build(points, l->loop, l->startWidth, l->endWidth, l->startColor, l->endColor, view.position, lineVertices_);
  }
  if (lineVertices_.empty()) return;
  glUseProgram(lineProgram_);
  glUniformMatrix4fv(U(lineProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  // All lines share one buffer and one draw call. A single segment is 42 floats, or 6 vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)), lineVertices_.data(),
               GL_STREAM_DRAW);
  // Lines are still depth tested, so opaque meshes hide them, but they write no depth and
  // overlapping ribbons blend without cutting each other out.
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices_.size() / LineRibbon::kFloatsPerVertex));
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

}  // namespace gorrim
