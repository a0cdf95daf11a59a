#include "engine/app/Runner.h"

#include <csignal>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/app/WindowedRunner.h"
#include "engine/core/ScreenState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/UiSystem.h"

namespace gorrim {

namespace {

// Set by SIGINT and SIGTERM; the frame loop reads it between frames.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

// Frames stepped after a stop request, so that the session's goodbyes reach the network.
constexpr int kFramesAfterStop = 3;

// Opens the saved data of the run. A store that cannot be opened is never replaced: the
// run stops with the reason, unless the player agreed to start with a fresh store beside it.
std::unique_ptr<KeyValueStore> OpenStore(const AppOptions& o, World& world, bool& failed) {
  failed = false;
  std::string error;
  if (o.memoryStore) return KeyValueStore::Open(std::string(KeyValueStore::kMemoryPath), error);
  std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  if (!EnsureDirectory(dir, error)) {
    world.log().Error(error);
    failed = true;
    return nullptr;
  }
  std::string path = PrefsPathIn(dir);
  auto store = KeyValueStore::Open(path, error);
  if (store) return store;
  world.log().Error(error);
  if (!o.freshStore) {  // the message above says how to proceed
    failed = true;
    return nullptr;
  }
  std::string fresh;
  store = KeyValueStore::OpenFreshBeside(path, fresh, error);
  if (!store) {
    world.log().Error(error);
    failed = true;
    return nullptr;
  }
  world.log().Warning("Started with a fresh store at " + fresh + "; the unreadable one was kept.");
  return store;
}

}  // namespace

static_assert(kMaxWindowSide == ScreenState::kMaxScreenSize, "--window accepts exactly the sizes the screen takes");

int RunGame(const AppOptions& o, const RunHooks& hooks) {
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(o.logLevel, level);
  Log::SetConsoleLevel(level);

  if (hooks.registerTypes) hooks.registerTypes();

  std::string why;
  bool windowed = WindowedRunner::DisplayAvailable(o.headless, why);
  WorldSettings settings;
  settings.headless = !windowed;
  settings.seed = o.seed;
  World world(settings);
  World::Scope scope(world);
  // The retained UI is part of every run, windowed or headless: its canvases draw in the
  // window and take the pointer through the same input as a scripted (headless) run.
  world.system<UiSystem>();
  world.system<Input>().ForceTouch(o.touch);
  // The window opens at the screen's size; a headless run lays its GUI out for it as well.
  if (o.windowWidth && o.windowHeight) world.system<ScreenState>().SetSize(*o.windowWidth, *o.windowHeight);

  std::string error;
  std::unique_ptr<WindowedRunner> window;
  if (windowed) {
    window = WindowedRunner::Open(world, error);
    if (!window) why = error;
  }
  if (!window && !o.screenshot.empty()) {
    world.log().Error("--screenshot needs a window, and none could be opened: " + why +
                      ". Run under a display, e.g. xvfb-run -a -s \"-screen 0 1280x720x24\" gorrim ...");
    return 1;
  }
  if (window) {
    world.log().Info(window->Description());
    window->StartAudio();
  } else {
    world.log().Info("Running headless: " + why);
  }

  auto content = ContentLibrary::FromDirectory(
      o.contentDir.empty() ? ContentLibrary::DefaultRoot() : std::filesystem::path(o.contentDir), error);
  if (!content) {
    world.log().Error(error);
    return 1;
  }
  ContentLibrary* lib = content.get();
  for (const std::string& scene : lib->MissingBuildScenes())
    world.log().Warning("The build list names scene '" + scene + "', but scenes/" + scene +
                        ".json is missing: loading it will fail.");
  if (!ContentLibrary::Attach(world, std::move(content), error)) {
    world.log().Error(error);
    return 1;
  }

  bool storeFailed = false;
  auto store = OpenStore(o, world, storeFailed);
  if (storeFailed) return 3;
  world.system<Prefs>().Attach(std::move(store));

  std::string first = o.scene.empty() ? lib->SceneAt(0) : o.scene;
  if (first.empty()) {
    world.log().Error("The content's build list is empty; name a scene with --scene.");
    return 1;
  }
  if (!world.LoadSceneNow(first)) return 1;

  // A recorded timeline replays the same run: same seed, content and input, same world.
  Input& input = world.system<Input>();
  if (!o.inputFile.empty()) {
    auto script = ScriptedInput::FromFile(o.inputFile, error);
    if (!script || !input.Play(std::move(*script), error)) {
      world.log().Error("--input " + o.inputFile + ": " + error);
      return 2;
    }
  }
  if (!o.recordFile.empty()) input.StartRecording();

  gStopSignal = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  const bool paced = !window && o.networked();
  const auto frameLength =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(settings.headlessFrameTime));
  auto nextFrame = std::chrono::steady_clock::now();
  int stopFrames = -1;  // frames left after a stop request

  bool started = false;
  int frames = 0;
  const double endTime = o.seconds ? *o.seconds : -1.0;
  // The screenshot is of the frame --frames names, else of the last frame --seconds allows,
  // else of the first frame.
  const int shotFrame = o.frames ? *o.frames : (endTime >= 0 ? -1 : 1);
  auto shotDue = [&] {
    if (shotFrame > 0) return frames == shotFrame;
    return world.clock().frameTime >= endTime - 1e-6;
  };
  bool shotWritten = false;
  int code = -1;
  for (;;) {
    if (world.quitRequested()) break;
    const bool over = (o.frames && frames >= *o.frames) || (endTime >= 0 && world.clock().frameTime >= endTime - 1e-6);
    if (stopFrames < 0 && (over || gStopSignal != 0)) {
      if (gStopSignal != 0) world.log().Info(std::string("Stopping: ") + (gStopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
      if (!hooks.stop) break;
      hooks.stop(world);
      stopFrames = kFramesAfterStop;
    }
    if (stopFrames == 0) break;
    if (stopFrames > 0) --stopFrames;
    if (paced) {
      nextFrame += frameLength;
      auto now = std::chrono::steady_clock::now();
      if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
      else if (now - nextFrame > frameLength * 15) nextFrame = now;  // fell far behind: do not race to catch up
    }
    if (window) {
      window->PumpEvents();
      world.Step(window->FrameDelta());
    } else {
      world.Step();
    }
    ++frames;
    if (window) {
      window->Draw();
      if (!o.screenshot.empty() && shotDue()) {
        shotWritten = true;
        if (!window->Capture(o.screenshot, error)) {
          world.log().Error(error);
          code = 1;
        } else {
          world.log().Info("Screenshot of frame " + std::to_string(frames) + " written to " + o.screenshot);
          code = 0;
        }
        break;
      }
      window->Present();
    }
    if (!started) {
      started = true;
      if (hooks.started) hooks.started(world);
    }
    if (hooks.afterFrame && !hooks.afterFrame(world)) break;
  }
  if (window) world.log().Info(window->Statistics());
  if (code < 0) code = hooks.exitCode ? hooks.exitCode(world) : 0;
  if (window && !o.screenshot.empty() && !shotWritten) {
    // The run ended (quit, a signal, --seconds before --frames, a bot's verdict) before the
    // frame of the picture: say so rather than exit as if the file were written.
    world.log().Error("--screenshot " + o.screenshot + " was not written: the run ended at frame " + std::to_string(frames) +
                      ", before the frame of the picture");
    if (code == 0) code = 1;
  }
  if (!o.recordFile.empty()) {
    if (!input.StopRecording().SaveFile(o.recordFile, error)) {
      world.log().Error("--record-input " + o.recordFile + ": " + error);
      if (code == 0) code = 1;
    } else {
      world.log().Info("Input timeline written to " + o.recordFile);
    }
  }
  world.Quit();
  world.system<Prefs>().Flush();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return code;
}

}  // namespace gorrim
