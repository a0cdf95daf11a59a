#pragma once
// Running the game executable from a test: a shell command's exit code and output, a fresh
// folder, the game's command line on the repository's content, and screenshots read back.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

namespace gorrim::test {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string output;
};

inline Result RunCommand(const std::string& command) {
  Result r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline fs::path FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("gorrim_window_test_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

inline std::string GameCommand(const fs::path& data, const std::string& args) {
  return std::string("'") + GORRIM_EXE + "' --content '" + GORRIM_SOURCE_DIR + "/content' --data-dir '" + data.string() + "' " +
         args;
}

// The game in a 1280 x 720 window on a virtual X display. Leak checking stays off for the
// windowed child under sanitizer builds: the X and GL driver libraries keep allocations until
// exit, outside our code.
inline std::string WindowedGameCommand(const fs::path& data, const std::string& args) {
  return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " + GameCommand(data, args);
}

// The whole text of a file (a log, a saved file); empty when it cannot be read.
inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool HaveXvfb() { return RunCommand("command -v xvfb-run").code == 0; }

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<int, 3> At(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // Mean of (r + g + b) / 3 over the rectangle.
  double MeanBrightness(int x0, int y0, int w, int h) const {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        auto c = At(x, y);
        sum += (c[0] + c[1] + c[2]) / 3.0;
      }
    return w > 0 && h > 0 ? sum / (static_cast<double>(w) * h) : 0.0;
  }
};

// The PNG at `path`; an empty image when it cannot be read.
inline Image LoadPng(const std::string& path) {
  Image img;
  int n = 0;
  unsigned char* px = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
  if (px) {
    img.rgba.assign(px, px + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(px);
  }
  return img;
}

}  // namespace gorrim::test
