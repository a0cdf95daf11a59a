#pragma once
// Frame captures as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace gorrim {

class Screenshot {
 public:
  // Reverses the row order of an RGBA image in place (OpenGL reads rows bottom-up).
  static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
  // Writes an RGBA image (rows top-down) as a PNG. False with a message when the image is
  // empty or its size does not match, or the file cannot be written.
  static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error);
  // Reads the bound framebuffer (the back buffer before the swap) into a top-down RGBA
  // image with opaque alpha. Needs a current context.
  static std::vector<uint8_t> ReadFramebuffer(int width, int height);
};

}  // namespace gorrim
