#pragma once
// Command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gorrim {

struct AppOptions {
  bool headless = false;
  bool touch = false;          // the on-screen touch controls even with a keyboard and mouse
  std::string scene;           // scene to start in; empty: build index 0 (the landing scene)
  std::string play;            // level to play without a menu; empty: none
  std::optional<int> frames;   // stop after this many frames
  std::optional<double> seconds;  // stop after this much game time
  uint64_t seed = 1;
  std::string dataDir;         // empty: the default data folder
  std::string contentDir;      // empty: the default content folder
  std::string logLevel = "info";
  bool freshStore = false;     // start with a new store beside an unreadable one
  std::string inputFile;       // scripted input timeline replayed from the first scene on
  std::string recordFile;      // the input the run received, written as a timeline at exit
  std::string screenshot;      // PNG of the frame given by --frames (default the first), then exit; needs a window
};

enum class ParseOutcome { Run, Exit };

// Parses argv. On --help / --version prints and returns Exit with code 0; on a bad argument
// prints one line naming the problem plus the usage to stderr and returns Exit with code 2.
ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& out, int& exitCode);

}  // namespace gorrim
