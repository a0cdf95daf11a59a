// Remote-call argument decoding through a host: a peer connected over the loopback link
// sends any datagram to a host that has objects with calls of every argument type. Half of
// the inputs are taken as whole datagrams; the other half as the argument section of a
// well-formed call of one of the declared names, so that the decoder and the argument
// checks before each handler are reached often. The host must refuse or run each one and
// stay up; its replay buffer and the creations a packet may make are cleared after every
// input so that memory stays flat over a long run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/NetMessage.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/net/Transport.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorrim;

namespace {

// One handler per argument shape; each checks what the network layer promised it.
struct CallSink : Component {
  int calls = 0;
  void text(std::string s, const MessageInfo&) {
    FUZZ_CHECK(s.size() <= net::kMaxStringBytes);
    calls++;
  }
  void numbers(int32_t, float f, bool) {
    FUZZ_CHECK(std::isfinite(f));
    calls++;
  }
  void place(Vec3 p, Quat q) {
    FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    FUZZ_CHECK(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    calls++;
  }
  void everything(std::string, int32_t, float, bool, Vec3, Quat, const MessageInfo&) { calls++; }
  void nothing() { calls++; }
  void hostOnly(int32_t) { calls++; }
  void ownerOnly(std::string) { calls++; }
};

constexpr RemoteCall kText{"text", RpcFrom::Any};
constexpr RemoteCall kNumbers{"numbers", RpcFrom::Any};
constexpr RemoteCall kPlace{"place", RpcFrom::Any};
constexpr RemoteCall kEverything{"everything", RpcFrom::Any};
constexpr RemoteCall kNothing{"nothing", RpcFrom::Any};
constexpr RemoteCall kHostOnly{"hostOnly", RpcFrom::Host};
constexpr RemoteCall kOwnerOnly{"ownerOnly", RpcFrom::Authority};
// The names a fuzzed call may carry: every declared one, and one nobody declares.
const std::string_view kNames[] = {kText.name.text,    kNumbers.name.text,  kPlace.name.text,     kEverything.name.text,
                                   kNothing.name.text, kHostOnly.name.text, kOwnerOnly.name.text, "missing"};

struct Session {
  Session() : s(1) {
    Log::SetConsoleLevel(LogLevel::Off);
    RegisterNetTypes();
    TypeRegistry::Global()
        .Register<CallSink>("FuzzCallSink")
        .Rpc<&CallSink::text>(kText)
        .Rpc<&CallSink::numbers>(kNumbers)
        .Rpc<&CallSink::place>(kPlace)
        .Rpc<&CallSink::everything>(kEverything)
        .Rpc<&CallSink::nothing>(kNothing)
        .Rpc<&CallSink::hostOnly>(kHostOnly)
        .Rpc<&CallSink::ownerOnly>(kOwnerOnly);
    for (World* w : {&s.host(), &s.client(0)}) {
      for (const char* n : {"Door", "Lamp"}) {
        GameObject& go = w->CreateObject(n);
        go.AddComponent<NetworkView>();
        go.AddComponent<CallSink>();
      }
      GameObject& crate = w->CreateTemplateObject("Crate");
      crate.AddComponent<NetworkView>();
      crate.AddComponent<CallSink>();
    }
    FUZZ_CHECK(s.Start());
    raw = s.hub().MakeTransport();
    std::string error;
    FUZZ_CHECK(raw->Connect("127.0.0.1", s.port(), error));
    s.Step(2);
    std::vector<net::TransportEvent> events;
    raw->Poll(events);
  }

  void Clean() {
    for (World* w : {&s.host(), &s.client(0)}) {
      Network& net = w->system<Network>();
      net.RemoveRPCsInGroup(0);
      net.RemoveRPCsInGroup(1);
      for (GameObject* o : w->AllObjects())
        if (o->name.size() > 7 && o->name.ends_with("(Clone)")) w->Destroy(o);
      w->log().ClearCapture();
    }
    std::vector<net::TransportEvent> events;
    raw->Poll(events);  // whatever the host relayed back
  }

  LoopbackSession s;
  std::unique_ptr<net::Transport> raw;
};

Session& TheSession() {
  static Session* session = new Session();  // lives for the whole run
  return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session& session = TheSession();
  if (size < 3) return 0;
  std::vector<uint8_t> packet;
  if (data[0] & 1) {
    packet.assign(data + 1, data + size);
  } else {
    // A well-formed call header to view 1 or 2 (or a missing one), then the input as the
    // argument count and arguments.
    net::RpcMsg m;
    m.viewID = 1 + data[1] % 3;
    m.target = static_cast<uint8_t>(data[1] >> 4) % 6;
    m.targetPeer = 1;
    m.name = std::string(kNames[data[2] % std::size(kNames)]);
    packet = net::Encode(net::Packet{0, m});
    packet.resize(packet.size() - 2);  // the encoder's argument count of 0
    packet.insert(packet.end(), data + 3, data + size);
  }
  session.raw->Send(0, packet, true, 0);
  session.s.Step(1);
  session.Clean();
  session.s.Step(1);
  return 0;
}
