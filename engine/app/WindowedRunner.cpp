/*
 * Opens a window with its renderers and supplies the steps of a frame. The steps share two time
 * stamps: FrameDelta sets frameStart_, from which Present measures the work and the wait, and Draw
 * sets drawStart_, so both must run before Present. The surface size flows from the window through
 * SyncSurface to the input mapper, the ScreenState and the drawing calls. SDL's video subsystem is
 * started by DisplayAvailable and shut down by the destructor.
 */
#include "engine/app/WindowedRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "engine/app/SdlInputMapper.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/ScreenState.h"
#include "engine/gui/Gui.h"
#include "engine/gui/gl/GuiPainter.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/render/gl/GreyboxRenderer.h"
#include "engine/render/gl/Screenshot.h"

namespace gorrim {

namespace {

// Callers pass the difference of two performance counter readings, not a raw reading.
double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

WindowedRunner::WindowedRunner(World& world) : world_(world) {}

WindowedRunner::~WindowedRunner() {
  // The GL objects go before their context, the context before SDL's video.
  gui_.reset();
  renderer_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowedRunner::DisplayAvailable(bool headlessFlag, std::string& reason) {
  if (headlessFlag) {
    reason = "--headless was given";
    return false;
  }
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    reason = "no display ($DISPLAY and $WAYLAND_DISPLAY are not set)";
    return false;
  }
  // On success the subsystem is left running for Open to use; the destructor's SDL_QuitSubSystem
  // balances this call.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("SDL video did not start: ") + SDL_GetError();
    return false;
  }
  return true;
}

std::unique_ptr<WindowedRunner> WindowedRunner::Open(World& world, std::string& error) {
  // The constructor is private, so std::make_unique cannot be used. Each early return below
  // destroys the partly built runner, whose destructor copes with members that are still null.
  std::unique_ptr<WindowedRunner> r(new WindowedRunner(world));
  const ScreenState& screen = world.system<ScreenState>();
  r->window_ = GlWindow::Open("Gorrim", screen.width(), screen.height(), error);
  if (!r->window_) return nullptr;
  // The renderer and painter are initialised after the window because GL calls need its context.
  r->renderer_ = std::make_unique<GreyboxRenderer>();
  if (!r->renderer_->Init(error)) return nullptr;
  r->gui_ = std::make_unique<GuiPainter>();
  if (!r->gui_->Init(error)) return nullptr;
  r->mapper_ = std::make_unique<SdlInputMapper>();
  if (world.targetFrameRate <= 0) world.targetFrameRate = kDefaultFrameRate;
  // Needs both window_ and mapper_. As width_ and height_ start at 0, this first call passes any
  // real size on to ScreenState.
  r->SyncSurface();
  r->frameStart_ = SDL_GetPerformanceCounter();
  return r;
}

std::string WindowedRunner::Description() const {
  return "Window: " + std::to_string(width_) + "x" + std::to_string(height_) + ", " + window_->Description();
}

void WindowedRunner::StartAudio() {
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  if (!backend) {
    world_.log().Info("Sound off (silent backend): " + error);
    return;
  }
  // The description has to be read before the backend is moved into Audio.
  world_.log().Info("Sound through " + backend->Description());
  world_.system<Audio>().SetBackend(std::move(backend));
}

void WindowedRunner::SyncSurface() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window_->WindowSize(ww, wh);
  window_->DrawableSize(dw, dh);
  // The mapper is updated before the early return, because the window size can change while the
  // drawable size stays the same.
  mapper_->SetSurface(ww, wh, dw, dh);
  if (dw == width_ && dh == height_) return;
  width_ = dw, height_ = dh;
  // A minimised window reports 0 x 0; the screen keeps its last real size then.
  if (dw > 0 && dh > 0) world_.system<ScreenState>().SetSize(dw, dh);
}

void WindowedRunner::SyncCursor() {
  const ScreenState& screen = world_.system<ScreenState>();
  bool capture = world_.system<Input>().cursorLocked() || screen.lockCursor;
  // The mouse mode is switched on a change of state, not on every pump.
  if (capture != cursorCaptured_) {
    SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    cursorCaptured_ = capture;
  }
  // Capture hides the cursor even when cursorVisible is set.
  SDL_ShowCursor(!capture && screen.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
}

void WindowedRunner::PumpEvents() {
  // Runs before polling, so every event of this pump is mapped with the same capture state.
  SyncCursor();
  Input& input = world_.system<Input>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      // The queue is still drained after a quit request.
      world_.Quit();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) SyncSurface();
      // A key let go while another window has the focus may send no key-up here, so held input is
      // released now.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
      continue;
    }
    // Map appends, so the buffer is emptied for each event; reusing the member keeps its storage.
    pending_.clear();
    mapper_->Map(e, cursorCaptured_, pending_);
    for (InputEvent& ev : pending_) input.Feed(std::move(ev));
  }
}

float WindowedRunner::FrameDelta() {
  uint64_t now = SDL_GetPerformanceCounter();
  // No earlier frame exists to measure from, so the first step is nominal: 1/60 s at a target of
  // 60. Since frames_ grows in Present, this holds until the first frame has been presented.
  float dt = frames_ == 0 ? 1.0f / static_cast<float>(world_.targetFrameRate > 0 ? world_.targetFrameRate : kDefaultFrameRate)
                          : static_cast<float>(Seconds(now - frameStart_));
  if (frames_ > 0) periodSum_ += dt;
  frameStart_ = now;
  lastDelta_ = dt;
  return dt;
}

void WindowedRunner::Draw() {
  drawStart_ = SDL_GetPerformanceCounter();
  // Picks up size changes made since the events were pumped.
  SyncSurface();
  if (width_ <= 0 || height_ <= 0) return;
  Gui* gui = world_.findSystem<Gui>();
  // A BackdropBlur in the GUI moves the background blur to its place in the picture, so the
  // UI painted before it is blurred with the scene.
  const bool marked = gui && world_.system<RenderSystem>().backgroundBlur() &&
                      std::any_of(gui->commands().begin(), gui->commands().end(),
                                  [](const GuiCommand& c) { return c.kind == GuiCommandKind::Blur; });
  // The last argument is false when a blur command is present; the callback given to Paint then
  // runs BlurFrame at that command's place.
  renderer_->Draw(world_, width_, height_, !marked);
  if (!gui) return;
  if (marked) gui_->Paint(gui->commands(), width_, height_, lastDelta_, [&] { renderer_->BlurFrame(world_, width_, height_); });
  else gui_->Paint(gui->commands(), width_, height_, lastDelta_);
}

// Must run between Draw and Present, since the back buffer's contents are undefined after a swap.
bool WindowedRunner::Capture(const std::string& path, std::string& error) {
  auto pixels = Screenshot::ReadFramebuffer(width_, height_);
  return Screenshot::WritePng(path, pixels, width_, height_, error);
}

void WindowedRunner::Present() {
  window_->Swap();
  // Taken after the swap, so time spent blocking in it counts as both drawing and work, while the
  // pacing wait below does not.
  uint64_t end = SDL_GetPerformanceCounter();
  drawSum_ += Seconds(end - drawStart_);
  workSum_ += Seconds(end - frameStart_);
  ++frames_;
  if (world_.targetFrameRate > 0) {
    double budget = 1.0 / world_.targetFrameRate;
    // Sleeps for whole milliseconds, then spins for the remainder. At 60 fps the budget is 16.67
    // ms; after 10.2 ms of work, 6.47 ms are left, so it sleeps 6 and spins about 0.47. A frame
    // over budget does neither.
    double left = budget - Seconds(end - frameStart_);
    if (left > 0.0005) SDL_Delay(static_cast<uint32_t>(left * 1000.0));
    while (Seconds(SDL_GetPerformanceCounter() - frameStart_) < budget) {
    }
  }
}

std::string WindowedRunner::Statistics() const {
  if (frames_ == 0) return "Window: no frames were drawn";
  char line[200];
  double n = static_cast<double>(frames_);
  std::snprintf(line, sizeof line, "Window: %llu frames, mean frame period %.2f ms, work %.2f ms (of which drawing %.2f ms)",
                static_cast<unsigned long long>(frames_), frames_ > 1 ? periodSum_ / (n - 1) * 1000.0 : 0.0,
                workSum_ / n * 1000.0, drawSum_ / n * 1000.0);
  return line;
}

}  // namespace gorrim
