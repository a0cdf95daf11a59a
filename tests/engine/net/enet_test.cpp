#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network.h"

using namespace gorrim;

namespace {

constexpr RemoteCall kSay{"say", RpcFrom::Any};

struct Chat : Component {
  std::vector<std::string> lines;
  std::vector<int> senders;
  void say(std::string text, Vec3 where, const MessageInfo& info) {
    lines.push_back(text + "@" + std::to_string(int(where.x)));
    senders.push_back(info.sender);
  }
};

// Steps both worlds until `done`, with real time passing for the sockets.
bool Pump(World& a, World& b, const std::function<bool()>& done) {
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
  ASSERT_TRUE(cn.Connect("no such host.invalid", 25000, error)) << error;
  client.Step();
  EXPECT_FALSE(cn.isConnecting());
  EXPECT_TRUE(client.log().ContainsFragment("Connection to no such host.invalid:25000 failed"));
}

}  // namespace
