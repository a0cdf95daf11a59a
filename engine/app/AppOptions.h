#pragma once
// Command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gorrim {

struct AppOptions {
  bool headless = false;
  bool touch = false;             // the on-screen touch controls even with a keyboard and mouse
  std::string scene;              // scene to start in; empty: build index 0 (the landing scene)
  std::string play;               // level to play without a menu; empty: none
  std::optional<int> frames;      // stop after this many frames
  std::optional<double> seconds;  // stop after this much game time
  uint64_t seed = 1;
  std::string dataDir;       // empty: the default data folder
  bool memoryStore = false;  // keep the saved data in memory only (nothing read or written on disk)
  std::string contentDir;    // empty: the default content folder
  std::string logLevel = "info";
  // --window WxH: the window's size in pixels, and the screen a headless run lays out for;
  // absent: 1280 x 720. The GUI and the canvases scale their layout to it.
  std::optional<int> windowWidth, windowHeight;
  bool freshStore = false;  // start with a new store beside an unreadable one
  std::string inputFile;    // scripted input timeline replayed from the first scene on
  std::string recordFile;   // the input the run received, written as a timeline at exit
  std::string
      screenshot;  // PNG of the frame given by --frames (only --seconds: the last; else the first), then exit; needs a window

  // Network play. A host with --headless is a dedicated server: it plays no character.
  std::optional<int> hostPort;  // --host [PORT]: host the --play level (0: any free port)
  std::string connectAddress;   // --connect ADDR[:PORT]: join the host there
  int connectPort = 25000;
  bool joinFirst = false;     // --join-first: join the first game the master server lists
  std::string playerName;     // --name: the player's name; empty keeps the saved one
  bool lanOnly = false;       // --lan: the host registers with no master server
  std::string masterAddress;  // --master ADDR[:PORT]; empty keeps the game's setting
  int masterPort = 23466;
  std::optional<int> maxPlayers;  // --max-players: connections the host accepts
  double statusEvery = 0;         // --status S: a session status line every S seconds (0: none)

  bool hosting() const { return hostPort.has_value(); }
  bool joining() const { return !connectAddress.empty() || joinFirst; }
  // A networked run: a headless one then keeps to real time, as the other peers do.
  bool networked() const { return hosting() || joining(); }
};

enum class ParseOutcome { Run, Exit };

// The largest window side --window accepts (the screen's own limit).
inline constexpr int kMaxWindowSide = 16384;
// Reads "WIDTHxHEIGHT" (decimal, each 1..kMaxWindowSide); false, leaving the outputs, on
// anything else.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// Parses argv. On --help / --version prints and returns Exit with code 0; on a bad argument
// prints one line naming the problem plus the usage to stderr and returns Exit with code 2.
ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& out, int& exitCode);

}  // namespace gorrim
