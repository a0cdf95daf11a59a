/*
 * Creates an SDL window with its GL context and owns both until destruction. Open fills the object
 * step by step, so an early return lets the destructor release just what exists; the other methods
 * pass through to SDL or GL.
 */
#include "engine/render/gl/GlWindow.h"

#include <SDL.h>

#include "engine/render/gl/GlApi.h"

namespace gorrim {

GlWindow::~GlWindow() {
  // The context goes before the window it was created for. Either can be null when Open gave up
  // partway.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<GlWindow> GlWindow::Open(const std::string& title, int width, int height, std::string& error) {
  // SDL reads these attributes while creating the window and the context, so they have to be set
  // before both calls below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("could not open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The runner paces frames itself (targetFrameRate); a swap that waits for the display
  // would add its own rhythm on top.
  SDL_GL_SetSwapInterval(0);
  return w;
}

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

std::string GlWindow::Description() const {
  auto str = [](GLenum e) {
    // glGetString gives null on an error, and a std::string must not be built from null.
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace gorrim
