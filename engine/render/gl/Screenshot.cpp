/*
 * Captures the back buffer as an image and stores images as PNG files, with the stb_image_write
 * implementation compiled in here.
 */
#include "engine/render/gl/Screenshot.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FOPEN_WARNINGS
#include <stb_image_write.h>

#include "engine/render/gl/GlApi.h"

namespace gorrim {

void Screenshot::FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  if (rgba.size() < row * static_cast<size_t>(height)) return;
  // Each row of the upper half trades places with its mirror row: at height 5, rows 0 and 1 swap
  // with 4 and 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

bool Screenshot::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "the screenshot of " + std::to_string(width) + "x" + std::to_string(height) + " pixels has no matching image";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "could not write the screenshot to " + path + " (check that its folder exists and is writable)";
    return false;
  }
  return true;
}

std::vector<uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows must be packed tightly to fit the buffer; an alignment of 8 set elsewhere would pad rows
  // of odd width and write past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Whatever alpha blending left behind would make the PNG see-through, so every fourth byte is
  // overwritten.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  FlipRows(pixels, width, height);
  return pixels;
}

}  // namespace gorrim
