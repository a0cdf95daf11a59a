#include "engine/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/Log.h"

#ifndef GORRIM_VERSION
#define GORRIM_VERSION "0.0.0"
#endif

namespace gorrim {

ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& out, int& exitCode) {
  CLI::App app{"Gorrim: a first-person horror and stealth game.", "gorrim"};
  AppOptions o;
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");
  int framesValue = 0;
  double secondsValue = 0;
  app.add_flag("--headless", o.headless, "Run without a window (always the case without a display)");
  app.add_flag("--touch", o.touch, "Play with the on-screen touch controls, driven by the mouse on a desktop");
  app.add_option("--scene", o.scene, "Scene to start in (default: the landing scene)");
  app.add_option("--play", o.play, "Start a single-player session of LEVEL once the landing scene is set up");
  auto* frames = app.add_option("--frames", framesValue, "Stop after N frames")->check(CLI::Range(1, 1000000000));
  auto* seconds = app.add_option("--seconds", secondsValue, "Stop after S seconds of game time")->check(CLI::Range(0.0, 1.0e9));
  app.add_option("--seed", o.seed, "Seed of the world's random generator");
  app.add_option("--data-dir", o.dataDir, "Folder of the saved data (default: $XDG_DATA_HOME/gorrim)");
  app.add_option("--content", o.contentDir, "Folder of the game content (default: the installed content)");
  app.add_option("--log-level", o.logLevel, "Lowest level printed: debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
  app.add_option("--input", o.inputFile, "Replay a scripted input timeline (JSON, see docs/input.md) from the first scene on");
  app.add_option("--record-input", o.recordFile, "Write the input this run received as a timeline when it ends");
  app.add_flag("--fresh-store", o.freshStore,
               "When the saved data cannot be opened, keep it untouched and start with a new store beside it");
  app.add_option("--screenshot", o.screenshot,
                 "Write a PNG of frame N (--frames N, default 1) to FILE and exit; needs a display (e.g. xvfb-run)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    exitCode = 0;
    return ParseOutcome::Exit;
  } catch (const CLI::ParseError& e) {
    std::cerr << "gorrim: " << e.what() << "\n\n" << app.help();
    exitCode = 2;
    return ParseOutcome::Exit;
  }
  if (version) {
    std::cout << "gorrim " << GORRIM_VERSION << "\n";
    exitCode = 0;
    return ParseOutcome::Exit;
  }
  if (frames->count()) o.frames = framesValue;
  if (seconds->count()) o.seconds = secondsValue;
  out = std::move(o);
  exitCode = 0;
  return ParseOutcome::Run;
}

}  // namespace gorrim
