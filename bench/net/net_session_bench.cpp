// A real session over ENet on 127.0.0.1, all in this process: a dedicated host of the
// sandbox and N clients that joined it through the game's own road (landing page, connect,
// level load, spawn), every player walking in a circle. Each iteration is one 1/60 s frame
// of every world; the time reported is the host's frame. Counters, per client: kbit/s down
// and up on the wire at 60 Hz (ENet's datagrams, without IP and UDP headers), datagrams
// and messages per frame; and the messages the host writes per frame to all clients.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/net/Transport.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/core/Fendrel.h"
#include "game/net/GameClient.h"
#include "game/net/GameManager.h"
#include "game/net/GameServer.h"
#include "game/net/PlayerManager.h"

using namespace gorrim;

namespace {

std::unique_ptr<World> MakeWorld(const std::string& name) {
  WorldSettings s;
  s.name = name;
  auto w = std::make_unique<World>(s);
  std::string error;
  auto lib = ContentLibrary::FromDirectory(std::string(GORRIM_SOURCE_DIR) + "/content", error);
  if (!lib || !ContentLibrary::Attach(*w, std::move(lib), error)) return nullptr;
  if (!w->LoadSceneNow("landing")) return nullptr;
  w->Step();
  return w;
}

// The host's frame in a function of its own, so that a profile of this benchmark tells the
// host's time from the clients'.
[[gnu::noinline]] void StepHost(World& host) {
  host.Step();
  asm volatile("");  // not a tail call: the frame stays on the stack
}

struct Session {
  std::unique_ptr<World> host;
  std::vector<std::unique_ptr<World>> clients;

  void StepAll() {
    host->Step();
    for (auto& c : clients) c->Step();
  }

  bool Start(int count, std::string& error) {
    host = MakeWorld("host");
    if (!host) return (error = "the content does not load", false);
    {
      World::Scope scope(*host);
      Fendrel::gameServer()->LanOnly = true;
      Fendrel::gameServer()->Port = 0;
      Fendrel::gameManager()->CreateGame("sandbox", true);
      Fendrel::playerManager()->ManualSpawn = Fendrel::playerManager()->DisabledSpawn = true;
      Fendrel::gameManager()->StartGame("sandbox");
      host->guiPasses = false;  // as a dedicated host: no screen, no GUI passes
    }
    for (int i = 0; i < 10; ++i) host->Step();
    const int port = host->system<Network>().player().port;
    for (int i = 0; i < count; ++i) {
      clients.push_back(MakeWorld("client" + std::to_string(i + 1)));
      World& c = *clients.back();
      World::Scope scope(c);
      Fendrel::gameServer()->IPServer = "127.0.0.1";
      Fendrel::gameServer()->Port = port;
      Fendrel::gameManager()->UserName = "Player " + std::to_string(i + 1);
      Fendrel::gameManager()->CreateGame("", false);
      Fendrel::gameManager()->OfflineMode = false;
      Fendrel::gameManager()->StartGame("");
      StepAll();
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      StepAll();
      int spawned = 0;
      for (auto& c : clients) {
        World::Scope scope(*c);
        if (Fendrel::playerManager() && Fendrel::playerManager()->playingCharacter) ++spawned;
      }
      if (spawned == count) break;
      if (std::chrono::steady_clock::now() > until)
        return (error = fmt::format("{} of {} clients spawned", spawned, count), false);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Everyone walks in a circle: forward on the stick, turning slowly.
    for (auto& c : clients) {
      c->system<Input>().SetTouchAxis("Vertical", 1);
      c->system<Input>().SetTouchAxis("Mouse X touch", 0.2f);
    }
    for (int i = 0; i < 120; ++i) StepAll();
    return true;
  }
};

void BM_SessionOverEnet(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  RegisterAllTypes();
  const int count = static_cast<int>(state.range(0));
  Session s;
  std::string error;
  if (!s.Start(count, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto totals = [&] {
    net::TransportStats sum;
    for (auto& c : s.clients) {
      net::TransportStats t = c->system<Network>().transportStats();
      sum.wireBytesReceived += t.wireBytesReceived;
      sum.wireBytesSent += t.wireBytesSent;
      sum.datagramsReceived += t.datagramsReceived;
      sum.messagesReceived += t.messagesReceived;
    }
    return sum;
  };
  Network& watched = s.clients.front()->system<Network>();
  watched.countTraffic = true;
  watched.ClearTraffic();
  const net::TransportStats before = totals();
  const net::TransportStats hostBefore = s.host->system<Network>().transportStats();
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    StepHost(*s.host);
    auto t1 = std::chrono::steady_clock::now();
    for (auto& c : s.clients) c->Step();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    ++frames;
  }
  const net::TransportStats after = totals();
  const net::TransportStats hostAfter = s.host->system<Network>().transportStats();
  const double seconds = static_cast<double>(frames) / 60.0;
  const double perClient = 1.0 / count;
  state.counters["down_kbps"] = (after.wireBytesReceived - before.wireBytesReceived) * 8.0 / 1000.0 / seconds * perClient;
  state.counters["up_kbps"] = (after.wireBytesSent - before.wireBytesSent) * 8.0 / 1000.0 / seconds * perClient;
  state.counters["dgrams_per_frame"] =
      (after.datagramsReceived - before.datagramsReceived) / static_cast<double>(frames) * perClient;
  // The host's sending work: messages it writes per frame, to all clients together.
  state.counters["host_msgs_per_frame"] = (hostAfter.messagesSent - hostBefore.messagesSent) / static_cast<double>(frames);
  state.counters["msgs_per_frame"] = (after.messagesReceived - before.messagesReceived) / static_cast<double>(frames) * perClient;
  // The message mix one client receives, by call, printed once per size.
  std::string mix;
  for (const auto& [name, t] : watched.traffic())
    mix += fmt::format("  {:<24} {:8.2f} calls/frame {:8.1f} bytes/frame\n", name, t.calls / static_cast<double>(frames),
                       t.bytes / static_cast<double>(frames));
  std::fprintf(stderr, "Message mix received by one client of %d (per frame):\n%s", count, mix.c_str());
}
BENCHMARK(BM_SessionOverEnet)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
