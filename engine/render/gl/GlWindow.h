#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context.
#include <memory>
#include <string>

struct SDL_Window;

namespace gorrim {

class GlWindow {
 public:
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Opens a resizable window of `width` x `height` and makes its context current. SDL's
  // video subsystem must be initialised. Null with the reason when the window or a 3.3
  // core context cannot be made.
  static std::unique_ptr<GlWindow> Open(const std::string& title, int width, int height, std::string& error);

  SDL_Window* handle() const { return window_; }
  // Size of the drawable surface in pixels (may exceed the window size on high-DPI screens).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void Swap();
  // "OpenGL <version> on <renderer>".
  std::string Description() const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace gorrim
