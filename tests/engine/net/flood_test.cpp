// A host under a flood: a peer sending buffered calls without pause on the loopback, and junk
// datagrams and junk game packets over ENet on 127.0.0.1. The host keeps serving its real
// clients, a new client still joins, and what the host keeps for the flooder stays bounded.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/NetMessage.h"
#include "engine/net/Network.h"
#include "engine/net/Transport.h"
#include "engine/net/UdpSocket.h"

using namespace gorrim;

namespace {

struct Board : Component {
  int notes = 0;
  std::vector<int> senders;
  void note(std::string, const MessageInfo& info) {
    ++notes;
    senders.push_back(info.sender);
  }
};

constexpr RemoteCall kNote{"note", RpcFrom::Any};

void RegisterBoard() {
  RegisterNetTypes();
  TypeRegistry::Global().Register<Board>("FloodBoard").Rpc<&Board::note>(kNote);
}

void Populate(World& w) {
  GameObject& o = w.CreateObject("Board");
  o.AddComponent<NetworkView>();
  o.AddComponent<Board>();
}

Board& BoardOf(World& w) { return *w.Find("Board")->GetComponent<Board>(); }

std::vector<uint8_t> NotePacket(RpcTarget target) {
  net::RpcMsg m;
  m.viewID = 1;
  m.target = static_cast<uint8_t>(target);
  m.name = std::string(kNote.name.text);
  m.args = {std::string(200, 'x')};
  return net::Encode(net::Packet{0, m});
}

int LinesAbout(World& w, const std::string& fragment) {
  int n = 0;
  for (const LogLine& l : w.log().Lines()) n += l.text.find(fragment) != std::string::npos;
  return n;
}

TEST(Flood, BufferedCallsWithoutPauseStayWithinTheCapsAndTheHostKeepsServing) {
  RegisterBoard();
  LoopbackSession s(1);
  Populate(s.host());
  Populate(s.client(0));
  ASSERT_TRUE(s.Start());
  // The flooder speaks raw packets, as a modified client would.
  std::unique_ptr<net::Transport> flooder = s.hub().MakeTransport();
  std::string error;
  ASSERT_TRUE(flooder->Connect("127.0.0.1", s.port(), error));
  s.Step(1);
  Network& host = s.host().system<Network>();
  ASSERT_EQ(host.connections().size(), 2u);
  const int flooderPeer = host.connections().back();

  const std::vector<uint8_t> packet = NotePacket(RpcTarget::OthersBuffered);
  const int frames = 120;  // two seconds of host time
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < 2000; ++i) flooder->Send(0, packet, true, 0);
    // The real client's call goes through every frame of the flood.
    {
      World::Scope scope(s.client(0));
      s.client(0).Find("Board")->GetComponent<NetworkView>()->RPC(kNote, RpcTarget::Server, "real");
    }
    int before = static_cast<int>(std::count(BoardOf(s.host()).senders.begin(), BoardOf(s.host()).senders.end(), 1));
    s.Step(1);
    int after = static_cast<int>(std::count(BoardOf(s.host()).senders.begin(), BoardOf(s.host()).senders.end(), 1));
    ASSERT_EQ(after, before + 1) << "the real client's call waited behind the flood at frame " << f;
    std::vector<net::TransportEvent> drain;
    flooder->Poll(drain);
  }
  // 240,000 buffered calls sent; the host kept what its caps allow.
  EXPECT_LE(host.bufferedCountOf(flooderPeer), host.limits.bufferedPerPeer);
  EXPECT_EQ(host.bufferedCountOf(flooderPeer), host.limits.bufferedPerPeer);
  EXPECT_LE(host.bufferedCount(), static_cast<size_t>(host.limits.bufferedPerPeer + 1));
  // Run calls: the burst plus the rate over two seconds, not the flood.
  const int flooderNotes =
      static_cast<int>(std::count(BoardOf(s.host()).senders.begin(), BoardOf(s.host()).senders.end(), flooderPeer));
  EXPECT_LE(flooderNotes, host.limits.bufferedPerPeer);
  // The log: one line a second per reason, not one per refused packet.
  EXPECT_LE(LinesAbout(s.host(), fmt::format("from peer {}", flooderPeer)), 8);
  EXPECT_GT(host.refusals().total(flooderPeer), 200000);

  // A new client still joins, and gets the capped buffer replayed, not the flood.
  World& late = s.AddClient();
  Populate(late);
  ASSERT_TRUE(s.Connect(s.clientCount() - 1));
  s.Step(2);
  EXPECT_EQ(BoardOf(late).notes, host.limits.bufferedPerPeer);
}

TEST(Flood, ACallRefusedByTheHostIsNeitherRunRelayedNorBuffered) {
  RegisterBoard();
  LoopbackSession s(2);
  for (int i = -1; i < 2; ++i) Populate(i < 0 ? s.host() : s.client(i));
  ASSERT_TRUE(s.Start());
  Network& host = s.host().system<Network>();
  host.limits.bufferedPerPeer = 3;
  for (int i = 0; i < 10; ++i) {
    World::Scope scope(s.client(0));
    s.client(0).Find("Board")->GetComponent<NetworkView>()->RPC(kNote, RpcTarget::AllBuffered, "n");
  }
  s.Step(3);
  EXPECT_EQ(host.bufferedCountOf(1), 3);
  EXPECT_EQ(BoardOf(s.host()).notes, 3) << "calls over the cap do not run on the host";
  EXPECT_EQ(BoardOf(s.client(1)).notes, 3) << "nor reach the other clients";
}

// Real time passes for the sockets while both worlds step.
bool Pump(std::vector<World*> worlds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    if (each) each();
    for (World* w : worlds) w->Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(Flood, JunkDatagramsAndJunkPacketsOverEnetLeaveTheHostServing) {
  RegisterBoard();
  World host(WorldSettings{.name = "host"});
  World junk(WorldSettings{.name = "junk"});
  World real(WorldSettings{.name = "client1"});
  for (World* w : {&host, &junk, &real}) Populate(*w);
  Network& hn = host.system<Network>();
  std::string error;
  ASSERT_TRUE(hn.InitializeServer(64, 0, error)) << error;
  const int port = hn.player().port;

  // Random datagrams at the listening port, from a plain socket: ENet drops them unread.
  net::UdpSocket raw;
  ASSERT_TRUE(raw.Open(0, error)) << error;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  auto spray = [&](int count) {
    for (int i = 0; i < count; ++i) {
      std::vector<uint8_t> bytes(4 + next() % 600);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(next() >> 24);
      raw.SendTo("127.0.0.1", port, bytes);
    }
  };
  // A connected peer that sends junk game packets as fast as the link takes them.
  Network& jn = junk.system<Network>();
  ASSERT_TRUE(jn.Connect("127.0.0.1", port, error)) << error;
  spray(5000);
  ASSERT_TRUE(Pump(
      {&host, &junk}, [&] { return jn.isClient(); }, [&] { spray(10); }));
  Network& rn = real.system<Network>();
  ASSERT_TRUE(rn.Connect("127.0.0.1", port, error)) << error;
  // The junk peer's game packets: garbage after a valid header, and calls to nothing (sent
  // under NetworkView's own refusal of undeclared calls, as a peer running other code would).
  auto junkPackets = [&] {
    spray(10);
    World::Scope scope(junk);
    NetworkView& board = *junk.Find("Board")->GetComponent<NetworkView>();
    for (int i = 0; i < 50; ++i)
      jn.SendRpc(board, Name("nobodyDeclaresThis"), static_cast<int>(RpcTarget::Server), -1, {int32_t(1)});
  };
  ASSERT_TRUE(Pump(
      {&host, &junk, &real}, [&] { return rn.isClient(); }, junkPackets))
      << "a real client still joins";
  real.Find("Board")->GetComponent<NetworkView>()->RPC(kNote, RpcTarget::Server, "hello");
  ASSERT_TRUE(Pump(
      {&host, &junk, &real}, [&] { return BoardOf(host).notes == 1; }, junkPackets));
  EXPECT_EQ(BoardOf(host).senders, std::vector<int>{rn.localPeer()});
  // One line a second for the junk peer's refusals, however many it sends.
  EXPECT_LE(LinesAbout(host, fmt::format("from peer {}", jn.localPeer())), 12);
  EXPECT_GT(hn.refusals().total(jn.localPeer()), 50);
}

}  // namespace
