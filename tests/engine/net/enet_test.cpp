/*
 * Drives the network layer over real ENet sockets on the loopback address, first through whole
 * worlds and then through bare transports. The tests step the worlds or poll the transports in
 * loops until a condition holds or a deadline passes. Hosts listen on port 0, and the client
 * connects to the port read back from them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Transport.h"
#include "engine/net/Network.h"

using namespace gorrim;

namespace {

constexpr RemoteCall kSay{"say", RpcFrom::Any};

struct Chat : Component {
  std::vector<std::string> lines;
  std::vector<int> senders;
  // Folds the text and the truncated x into one string, so one comparison checks both arguments:
  // "hello" with x = 7 is stored as "hello@7".
  void say(std::string text, Vec3 where, const MessageInfo& info) {
    lines.push_back(text + "@" + std::to_string(int(where.x)));
    senders.push_back(info.sender);
  }
};

// Steps both worlds until `done`, with real time passing for the sockets.
bool Pump(World& a, World& b, const std::function<bool()>& done) {
  // The limit is wall-clock time, not a number of steps, and `done` is asked only after both
  // worlds have stepped.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    a.Step();
    b.Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(Enet, HostAndClientTalkOverLocalhost) {
  RegisterNetTypes();
  TypeRegistry::Global().Register<Chat>("EnetChat").Rpc<&Chat::say>(kSay);
  World host(WorldSettings{.name = "host"});
  World client(WorldSettings{.name = "client1"});
  // Both worlds get the same object with the same components, since a call made on the client's
  // view has to find its counterpart on the host.
  for (World* w : {&host, &client}) {
    GameObject& o = w->CreateObject("Chat");
    o.AddComponent<NetworkView>();
    o.AddComponent<Chat>();
  }
  Network& hn = host.system<Network>();
  Network& cn = client.system<Network>();
  std::string error;
  ASSERT_TRUE(hn.InitializeServer(4, 0, error)) << error;  // any free port
  int port = hn.player().port;
  ASSERT_GT(port, 0);
  ASSERT_TRUE(cn.Connect("127.0.0.1", port, error)) << error;
  ASSERT_TRUE(Pump(host, client, [&] { return cn.isClient() && hn.connections().size() == 1; }));
  EXPECT_EQ(cn.localPeer(), 1);
  EXPECT_EQ(hn.peerInfo(1).ipAddress, "127.0.0.1");

  client.Find("Chat")->GetComponent<NetworkView>()->RPC(kSay, RpcTarget::Server, "hello", Vec3(7, 0, 0));
  Chat& onHost = *host.Find("Chat")->GetComponent<Chat>();
  ASSERT_TRUE(Pump(host, client, [&] { return !onHost.lines.empty(); }));
  EXPECT_EQ(onHost.lines, std::vector<std::string>{"hello@7"});
  EXPECT_EQ(onHost.senders, std::vector<int>{1});

  cn.Disconnect();
  ASSERT_TRUE(Pump(host, client, [&] { return hn.connections().empty(); }));
}

TEST(Enet, UnreachableHostReportsFailure) {
  World client;
  Network& cn = client.system<Network>();
  std::string error;
  // Connect is expected to return true even for a name that can't be resolved; the failure shows
  // only after the next step.
  ASSERT_TRUE(cn.Connect("no such host.invalid", 25000, error)) << error;
  client.Step();
  EXPECT_FALSE(cn.isConnecting());
  EXPECT_TRUE(client.log().ContainsFragment("Connection to no such host.invalid:25000 failed"));
}

// A host that quits while a client has not yet acknowledged what was sent to it (a busy
// machine) still tells that client goodbye: the client reports the session ended by the
// host, not a connection that stopped answering.
TEST(Enet, HostQuittingSaysGoodbyeToAPeerThatFellBehind) {
  net::EnetTransport host, client;
  std::string error;
  ASSERT_TRUE(host.Listen(0, 4, error)) << error;
  ASSERT_TRUE(client.Connect("127.0.0.1", host.boundPort(), error)) << error;
  std::vector<net::TransportEvent> events;
  // Returns the first event of the wanted kind and drops the others. On timeout it returns a
  // ConnectFailed event as a marker, so the caller has to compare the kind before reading the
  // reason.
  auto pollUntil = [&](net::EnetTransport& t, net::TransportEvent::Kind kind, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      events.clear();
      t.Poll(events);
      for (const auto& e : events)
        if (e.kind == kind) return e;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    net::TransportEvent none;
    none.kind = net::TransportEvent::Kind::ConnectFailed;
    return none;
  };
  auto connected = [&] {
    for (int i = 0; i < 500; ++i) {
      events.clear();
      host.Poll(events);
      client.Poll(events);
      // Both ends fill the same vector; a peer number above 0 picks the host's event about the
      // client, which leaves 0 free to mean that no connection came up.
      for (const auto& e : events)
        if (e.kind == net::TransportEvent::Kind::Connected && e.peer > 0) return e.peer;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  };
  int peer = connected();
  ASSERT_GT(peer, 0);
  // The client stops reading: a reliable message waits unacknowledged on the host.
  std::vector<uint8_t> big(48 * 1024, 0x5a);
  host.Send(peer, big, true, 0);
  host.Flush();
  // The client isn't polled between the send and the return of Shutdown, so the goodbye can't
  // depend on the client answering.
  host.Shutdown(150);
  net::TransportEvent gone = pollUntil(client, net::TransportEvent::Kind::Disconnected, 3000);
  ASSERT_EQ(gone.kind, net::TransportEvent::Kind::Disconnected) << "the client heard nothing from the quitting host";
  EXPECT_EQ(gone.reason, DisconnectReason::Disconnected);
}

}  // namespace
