// Cost of the wire layer and of one relayed remote call over the loopback.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/NetMessage.h"
#include "engine/net/Network.h"

using namespace gorrim;

namespace {

// The arguments mix strings, integers and a bool, so encoding and decoding pass through several
// value types and not just one.
net::RpcMsg RosterCall() {
  net::RpcMsg m;
  m.viewID = 1;
  m.name = "UpdatePlayerInfo";
  m.args = {std::string("3"),           int32_t(10), int32_t(2), std::string("Player name"), std::string("red"),
            std::string("first_build"), true};
  return m;
}

void BM_EncodeCall(benchmark::State& state) {
  net::Packet p{0, RosterCall()};
  for (auto _ : state) benchmark::DoNotOptimize(net::Encode(p));
}
BENCHMARK(BM_EncodeCall);

// The bytes are encoded once, outside the timed loop. The same packet and error string receive
// every decode, so storage they already hold can be reused.
void BM_DecodeCall(benchmark::State& state) {
  std::vector<uint8_t> bytes = net::Encode(net::Packet{0, RosterCall()});
  net::Packet out;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(net::Decode(bytes, out, error));
}
BENCHMARK(BM_DecodeCall);

struct Sink : Component {
  int n = 0;
  void hit(int32_t v) { n += v; }
};
constexpr RemoteCall kHit{"hit", RpcFrom::Any};

// A client's call to Others: sent, checked and relayed by the host, run on the other client.
void BM_RelayedCallOverLoopback(benchmark::State& state) {
  // Both registrations come before the worlds get their components, since AddComponent is used on
  // these types below.
  RegisterNetTypes();
  TypeRegistry::Global().Register<Sink>("BenchSink").Rpc<&Sink::hit>(kHit);
  LoopbackSession s(2);
  for (World* w : {&s.host(), &s.client(0), &s.client(1)}) {
    GameObject& o = w->CreateObject("Sink");
    o.AddComponent<NetworkView>();
    o.AddComponent<Sink>();
  }
  if (!s.Start()) state.SkipWithError("session did not start");
  NetworkView* view = s.client(0).Find("Sink")->GetComponent<NetworkView>();
  const int calls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // All calls are issued before the one step, so with 33 calls the fixed cost of stepping the
    // session is shared by 33 items, while with 1 call that item bears all of it.
    for (int i = 0; i < calls; ++i) view->RPC(kHit, RpcTarget::Others, 1);
    s.Step(1);
  }
  state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_RelayedCallOverLoopback)->Arg(1)->Arg(33);

}  // namespace

BENCHMARK_MAIN();
