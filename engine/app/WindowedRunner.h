#pragma once
// The window of a run: an SDL window with an OpenGL 3.3 core context, the SDL event pump
// feeding the world's input, the greybox renderer and the GUI painter, frame pacing to the
// world's target frame rate and frame captures.
//
// One frame of a windowed run:
//   PumpEvents()   SDL events -> Input::Feed, window size -> RenderSystem, quit -> World::Quit
//   world.Step(FrameDelta())
//   Draw()         the scene, then this frame's GUI commands over it
//   (Capture())    the frame as a PNG, before it is shown
//   Present()      swap, then wait out the rest of the frame's time
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"

namespace gorrim {

class GlWindow;
class GreyboxRenderer;
class GuiPainter;
class SdlInputMapper;

class WindowedRunner {
 public:
  static constexpr int kDefaultFrameRate = 60;

  ~WindowedRunner();

  // Whether a window can be opened here: false (with the reason) for --headless, without
  // $DISPLAY / $WAYLAND_DISPLAY, or when SDL's video does not start.
  static bool DisplayAvailable(bool headlessFlag, std::string& reason);
  // Opens the window for `world` and sets its target frame rate to 60 when it has none.
  // Null with the reason when the window, the context or the shaders fail.
  static std::unique_ptr<WindowedRunner> Open(World& world, std::string& error);

  // Installs the SDL audio backend on the world's Audio, or keeps the silent one (logged).
  void StartAudio();

  void PumpEvents();
  // Real time since the previous frame began, in seconds (the first frame: one frame at
  // the target rate).
  float FrameDelta();
  void Draw();
  // Writes the frame just drawn as a PNG. False with a message on failure.
  bool Capture(const std::string& path, std::string& error);
  void Present();

  // "Window: N frames, mean frame period ... ms, work ... ms (of which drawing ... ms)".
  std::string Statistics() const;
  std::string Description() const;

 private:
  explicit WindowedRunner(World& world);
  void SyncSurface();
  void SyncCursor();

  World& world_;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GreyboxRenderer> renderer_;
  std::unique_ptr<GuiPainter> gui_;
  std::unique_ptr<SdlInputMapper> mapper_;
  std::vector<InputEvent> pending_;
  int width_ = 0, height_ = 0;
  bool cursorCaptured_ = false;
  uint64_t frameStart_ = 0;
  float lastDelta_ = 0;
  // Statistics of the frames so far (seconds).
  uint64_t frames_ = 0;
  double periodSum_ = 0, workSum_ = 0, drawSum_ = 0;
  uint64_t drawStart_ = 0;
};

}  // namespace gorrim
