/*
 * Checks the row flip and the PNG writer of Screenshot: rows are reversed in memory for several
 * heights, a small image is written and read back with stb_image, and bad sizes or paths are
 * refused.
 */
#include "engine/render/gl/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace gorrim {
namespace {

TEST(Screenshot, FlipRowsReversesRowOrderForOddAndEvenHeights) {
  for (int h : {1, 2, 3}) {
    std::vector<uint8_t> img;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 2; ++x) img.insert(img.end(), {uint8_t(y), uint8_t(x), 0, 255});
    Screenshot::FlipRows(img, 2, h);
    // A row is 2 pixels of 4 bytes, so row y starts at y * 8 with its red byte, which holds the
    // old row number: height 3 must read 2, 1, 0.
    for (int y = 0; y < h; ++y) EXPECT_EQ(img[static_cast<size_t>(y) * 8], h - 1 - y) << "height " << h;
  }
}

TEST(Screenshot, WritesAPngThatReadsBackPixelForPixel) {
  auto path = (std::filesystem::temp_directory_path() / "gorrim_screenshot_test.png").string();
  std::vector<uint8_t> img{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
  std::string error;
  ASSERT_TRUE(Screenshot::WritePng(path, img, 2, 2, error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 16), img);
  stbi_image_free(back);
  std::filesystem::remove(path);
}

TEST(Screenshot, RefusesMismatchedImagesAndUnwritablePaths) {
  std::string error;
  // 12 bytes are one pixel short of the 2 * 2 * 4 = 16 needed.
  EXPECT_FALSE(Screenshot::WritePng("/tmp/never.png", std::vector<uint8_t>(12), 2, 2, error));
  EXPECT_FALSE(Screenshot::WritePng("/tmp/never.png", {}, 0, 0, error));
  EXPECT_FALSE(Screenshot::WritePng("/nonexistent-folder/shot.png", std::vector<uint8_t>(16), 2, 2, error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

}  // namespace
}  // namespace gorrim
