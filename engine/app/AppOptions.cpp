/*
 * Turns the command line into an AppOptions or into an exit code with a printed reason.
 * ParseAppOptions works in stages: CLI11 checks each option by itself, then the texts for window,
 * port and addresses are converted, then combinations that contradict each other are refused.
 * Everything is gathered in a local AppOptions, and the caller's copy is written only once all
 * stages have passed. Values whose absence matters go through plain variables first and are copied
 * into their optional fields only when the option was given.
 */
#include "engine/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/Log.h"
#include "engine/net/Endpoint.h"

#ifndef GORRIM_VERSION
// Stands in when the build defines no version, so that --version still has something to print.
#define GORRIM_VERSION "0.0.0"
#endif

namespace gorrim {

// Splits at the first x of either case. A further x falls into the height text and fails the digit
// test, so "800x450x2" is refused, as are signs and spaces.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view digits, int& out) {
    // Five digits are enough for 16384 and keep v at 99999 or less, so the sum below cannot
    // overflow an int. Leading zeros count towards the five: "00800" reads as 800, while "000800"
    // is refused.
    if (digits.empty() || digits.size() > 5) return false;
    int v = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    // Catches what the digit count lets through, such as 0 or 99999.
    if (v < 1 || v > kMaxWindowSide) return false;
    out = v;
    return true;
  };
  int w = 0, h = 0;
  // Both sides go into locals first, so a good width with a bad height, as in "800x0", changes
  // neither output.
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

ParseOutcome ParseAppOptions(int argc, const char* const* argv, AppOptions& out, int& exitCode) {
  CLI::App app{"Gorrim: a first-person horror and stealth game.", "gorrim"};
  AppOptions o;
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");
  // Zero is a valid number of seconds, so the value cannot show whether the option was given;
  // count() on the option decides that after parsing.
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
                 "Write a PNG of frame N (--frames N; with only --seconds, the last frame; else the first) to FILE and exit; "
                 "needs a display (e.g. xvfb-run)");
  std::string windowText;
  auto* window = app.add_option("--window", windowText,
                                "Window size in pixels, e.g. 800x450 or 2400x1080 (default 1280x720); the menus and the HUD "
                                "scale to it. Headless, the screen the GUI is laid out for")
                     ->type_name("WxH");
  std::string hostText, connectText, masterText;
  // The value is optional: a bare --host leaves hostText empty, which later selects port 25000.
  // The text is kept as a string so that this case stays distinct from an explicit 0.
  auto* host = app.add_option("--host", hostText,
                              "Host a game of the --play level (default sandbox) on PORT (default 25000; 0 picks a free one). "
                              "With --headless: a dedicated server that plays no character, until stopped (SIGINT, SIGTERM)")
                   ->expected(0, 1)
                   ->type_name("[PORT]");
  app.add_option("--connect", connectText, "Join the host at ADDR[:PORT] (default port 25000)")->type_name("ADDR[:PORT]");
  app.add_flag("--join-first", o.joinFirst, "Join the first game the master server (--master) lists");
  app.add_option("--name", o.playerName, "The player's name (default: the one used last)")->type_name("NAME");
  app.add_flag("--lan", o.lanOnly, "Host a local game: no master-server registration, no NAT introduction");
  app.add_option("--master", masterText, "Master server at ADDR[:PORT] (default port 23466)")->type_name("ADDR[:PORT]");
  int maxPlayersValue = 0;
  auto* maxPlayers =
      app.add_option("--max-players", maxPlayersValue, "Connections the host accepts (default 32)")->check(CLI::Range(1, 2046));
  app.add_option("--status", o.statusEvery, "Log a line on the session (roster, characters, hit points) every S seconds")
      ->check(CLI::Range(0.0, 3600.0));
  try {
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would print to stderr and exit with 2.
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
  // An ordinary flag, looked at only after a successful parse: --version next to an unknown option
  // still ends as an error with code 2. It comes before the checks below, so it also works beside
  // options that contradict each other.
  if (version) {
    std::cout << "gorrim " << GORRIM_VERSION << "\n";
    exitCode = 0;
    return ParseOutcome::Exit;
  }
  // One line naming the problem and a non-zero exit for anything the network options reject.
  auto refuse = [&](const std::string& why) {
    std::cerr << "gorrim: " << why << "\n";
    exitCode = 2;
    return ParseOutcome::Exit;
  };
  std::string error;
  if (window->count()) {
    int w = 0, h = 0;
    if (!ParseWindowSize(windowText, w, h))
      return refuse("--window " + windowText + ": expected WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxWindowSide) +
                    " pixels (e.g. 800x450)");
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (host->count()) {
    int port = 25000;
    if (!hostText.empty() && !net::ParsePort(hostText, 0, port, error)) return refuse("--host: " + error);
    o.hostPort = port;
  }
  // Presence is judged by the text here, in line with joining(), which treats an empty
  // connectAddress as no host chosen.
  if (!connectText.empty()) {
    net::Endpoint e;
    if (!net::ParseEndpoint(connectText, 25000, e, error)) return refuse("--connect: " + error);
    o.connectAddress = e.address;
    o.connectPort = e.port;
  }
  if (!masterText.empty()) {
    net::Endpoint e;
    if (!net::ParseEndpoint(masterText, 23466, e, error)) return refuse("--master: " + error);
    o.masterAddress = e.address;
    o.masterPort = e.port;
  }
  // Left empty when not given, so the code that hosts can tell the default from an explicit 32.
  if (maxPlayers->count()) o.maxPlayers = maxPlayersValue;
  // hosting() and joining() read hostPort and connectAddress, so these combination checks must
  // stay below the conversions that fill them.
  if (o.hosting() && o.joining()) return refuse("--host cannot be combined with --connect or --join-first");
  if (!o.connectAddress.empty() && o.joinFirst) return refuse("--connect and --join-first each choose the host; give one");
  if (o.joinFirst && o.masterAddress.empty()) return refuse("--join-first needs --master ADDR[:PORT]");
  if (o.joining() && !o.play.empty()) return refuse("--play names the level a host plays; a client loads the host's level");
  // Only a host is refused here: --join-first with --lan and --master passes, because hosting() is
  // false.
  if (o.lanOnly && !o.masterAddress.empty() && o.hosting()) return refuse("--lan hosts without a master server; drop --master");
  if (frames->count()) o.frames = framesValue;
  if (seconds->count()) o.seconds = secondsValue;
  // The single write to the caller's options; each Exit return above leaves them as they were.
  out = std::move(o);
  exitCode = 0;
  return ParseOutcome::Run;
}

}  // namespace gorrim
