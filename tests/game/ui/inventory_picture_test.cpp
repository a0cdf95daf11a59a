// What the player sees of the inventory, in a real window under a virtual X display: the
// open inventory window with a flask and a key in its grid (and no second list beside it), and the shortcut
// bar with the flask on slot 1 (screenshot of a --play sandbox run, see InventoryPictureRun).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<int, 3> At(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // Pixels of the rectangle whose every channel is within `tolerance` of `rgb`.
  int Count(int x0, int y0, int w, int h, std::array<int, 3> rgb, int tolerance = 24) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const auto c = At(x, y);
        if (std::abs(c[0] - rgb[0]) <= tolerance && std::abs(c[1] - rgb[1]) <= tolerance && std::abs(c[2] - rgb[2]) <= tolerance)
          ++n;
      }
    return n;
  }
  // Pixels brighter than `level` in every channel (text).
  int Bright(int x0, int y0, int w, int h, int level = 190) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const auto c = At(x, y);
        if (c[0] > level && c[1] > level && c[2] > level) ++n;
      }
    return n;
  }
};

std::string RunCommand(const std::string& command, int& code) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class InventoryPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int code = 0;
    RunCommand("command -v xvfb-run", code);
    if (code != 0) return;
    const fs::path dir = fs::temp_directory_path() / ("gorrim_inventory_picture_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string shot = (dir / "inventory.png").string();
    output_ = RunCommand(std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '") +
                             GORRIM_INVENTORY_PICTURE_EXE + "' --content '" + GORRIM_SOURCE_DIR + "/content' --data-dir '" +
                             (dir / "data").string() + "' --play sandbox --frames 60 --screenshot '" + shot + "'",
                         code_);
    int n = 0;
    if (unsigned char* px = stbi_load(shot.c_str(), &shot_.width, &shot_.height, &n, 4)) {
      shot_.rgba.assign(px, px + static_cast<size_t>(shot_.width) * shot_.height * 4);
      stbi_image_free(px);
    }
    ran_ = true;
  }
  void SetUp() override {
    if (!ran_) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(code_, 0) << output_;
    ASSERT_EQ(shot_.width, 1280) << output_;
    ASSERT_EQ(shot_.height, 720);
  }
  static inline bool ran_ = false;
  static inline int code_ = -1;
  static inline std::string output_;
  static inline Shot shot_;
};

// Colours of the content: the slot background (hud/slot), the flask's picture (items/flask)
// and the key's (items/key).
constexpr std::array<int, 3> kSlot{73, 78, 98}, kFlask{74, 144, 224}, kKey{232, 184, 48};

TEST_F(InventoryPicture, TheGridShowsEachRecordInASlotWithItsPictureNameAndCount) {
  // Grid slots 0 and 1 (68 x 68 at (31, 147) and (102, 147)); their pictures, 34 x 34, sit
  // 8 pixels below each slot's top edge, centred, the names along the bottom edge.
  EXPECT_GT(shot_.Count(31, 147, 68, 68, kSlot, 12), 600) << "slot 0's background; at its corner: " << shot_.At(32, 148)[0] << ","
                                                          << shot_.At(32, 148)[1] << "," << shot_.At(32, 148)[2];
  EXPECT_GT(shot_.Count(31 + 17, 147 + 8, 34, 34, kFlask), 700) << "the flask's round picture";
  EXPECT_GT(shot_.Count(102 + 17, 147 + 8, 34, 34, kKey), 250) << "the key's ring";
  EXPECT_LT(shot_.Count(102 + 17 + 12, 147 + 8 + 12, 10, 10, kKey), 10) << "the ring is hollow";
  EXPECT_GT(shot_.Bright(31, 147 + 46, 68, 20), 15) << "the name 'Flask' on slot 0";
  EXPECT_GT(shot_.Bright(102, 147 + 46, 68, 20), 15) << "the name 'Key 1' on slot 1";
  // The third place is free: a bare slot, without a picture or a name.
  EXPECT_GT(shot_.Count(173, 147, 68, 68, kSlot, 12), 2500) << "slot 2 is an empty slot";
  EXPECT_LT(shot_.Bright(173, 147 + 46, 68, 20), 5) << "without a name";
}

TEST_F(InventoryPicture, ThePanelOpensAloneWithNoListBesideIt) {
  // E opened the HUD's panel (x 20..400); the character's immediate-mode list, whose rows
  // would start at (435, 185) with "Use" at x 755..805, stays shut.
  EXPECT_GT(shot_.Bright(150, 105, 120, 30), 40) << "the panel's title 'Inventory'";
  EXPECT_LT(shot_.Bright(415, 185, 450, 350), 5) << "no list rows right of the panel";
}

TEST_F(InventoryPicture, TheShortcutBarShowsTheFlaskOnItsFirstSlot) {
  // Shortcut slot n: 68 x 68 at (458 + 74 (n - 1), 566).
  EXPECT_GT(shot_.Count(458 + 17, 566 + 8, 34, 34, kFlask), 700) << "the flask on slot 1";
  EXPECT_GT(shot_.Count(532, 566, 68, 68, kSlot, 12), 2500) << "slot 2 is empty";
  EXPECT_EQ(shot_.Count(532 + 17, 566 + 8, 34, 34, kFlask), 0);
  EXPECT_GT(shot_.Bright(458, 566, 24, 20, 150), 4) << "the slot's key number";
}

}  // namespace
