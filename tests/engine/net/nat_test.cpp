// NAT introduction on 127.0.0.1 with the master server in the middle: the directory runs
// in this process behind a real UDP socket, host and client are worlds over ENet.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/MasterDirectory.h"
#include "engine/net/MasterServer.h"
#include "engine/net/Network.h"
#include "engine/net/UdpSocket.h"

namespace gorrim {
namespace {

class NatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The master's port and, next to it, its probe port.
    for (int tries = 0; tries < 20 && !probeSocket_.isOpen(); ++tries) {
      masterSocket_.Close();
      ASSERT_TRUE(masterSocket_.Open(0, error)) << error;
      probeSocket_.Open(masterSocket_.port() + 1, error);
    }
    ASSERT_TRUE(probeSocket_.isOpen()) << error;
    for (World* w : {&host_, &client_}) {
      MasterServer& ms = w->system<MasterServer>();
      ms.ipAddress = "127.0.0.1";
      ms.port = masterSocket_.port();
    }
  }
  // Steps both worlds and the master server until `done`, within five seconds.
  bool Pump(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      host_.Step();
      client_.Step();
      std::string ip;
      int port = 0;
      std::vector<uint8_t> bytes;
      while (masterSocket_.Receive(ip, port, bytes)) {
        std::vector<net::MasterDirectory::Datagram> out;
        directory_.Receive(ip, port, bytes, 0, out);
        for (const auto& d : out) masterSocket_.SendTo(d.ip, d.port, d.bytes);
      }
      // A NAT that maps each destination apart is played by shifting the source port the
      // probe port sees (and shifting it back for the answer).
      while (probeSocket_.Receive(ip, port, bytes)) {
        std::vector<net::MasterDirectory::Datagram> out;
        directory_.ReceiveProbe(ip, port + probeShift_, bytes, 0, out);
        for (const auto& d : out) probeSocket_.SendTo(d.ip, d.port - probeShift_, d.bytes);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Hosts on a free port and registers; the host's game port.
  int HostAndRegister(bool useNat) {
    std::string error;
    EXPECT_TRUE(host_.system<Network>().InitializeServer(4, 0, error, useNat)) << error;
    host_.system<MasterServer>().RegisterHost("T", "World t", "");
    EXPECT_TRUE(Pump([&] { return directory_.size() == 1; }));
    return host_.system<Network>().player().port;
  }
  HostData Listed() {
    MasterServer& ms = client_.system<MasterServer>();
    ms.RequestHostList("T");
    EXPECT_TRUE(Pump([&] { return !ms.PollHostList().empty(); }));
    return ms.PollHostList().empty() ? HostData{} : ms.PollHostList().front();
  }

  net::UdpSocket masterSocket_;
  net::UdpSocket probeSocket_;
  int probeShift_ = 0;
  net::MasterDirectory directory_{net::MasterDirectory::Settings{}};
  World host_{WorldSettings{.name = "host"}};
  World client_{WorldSettings{.name = "client1"}};
};

TEST_F(NatTest, TheMasterIntroducesAClientToAHostBehindNatAndItJoinsFromTheIntroducedSocket) {
  const int gamePort = HostAndRegister(true);
  HostData game = Listed();
  EXPECT_TRUE(game.useNat);
  EXPECT_EQ(game.port, gamePort);  // registered through the game socket: its port is the source
  std::string error;
  Network& cn = client_.system<Network>();
  ASSERT_TRUE(cn.Connect(game, error)) << error;
  ASSERT_TRUE(Pump([&] { return cn.isClient() && host_.system<Network>().connections().size() == 1; }));
  EXPECT_TRUE(client_.log().ContainsFragment("NAT: introduced to \"World t\" at 127.0.0.1:" + std::to_string(gamePort)));
  // The host opened the way toward the very socket the client then connected from.
  const int clientPort = host_.system<Network>().peerInfo(1).port;
  EXPECT_TRUE(
      host_.log().ContainsFragment("NAT: the master server introduces a client at 127.0.0.1:" + std::to_string(clientPort)));
}

TEST_F(NatTest, AHostLearnsWhereTheMasterSeesItAndWhetherItsNatMapsEachDestinationApart) {
  struct Case {
    const char* label;
    int probeShift;
    bool perDestination;
  };
  for (const Case& c : {Case{"one public port for every destination", 0, false}, Case{"another port per destination", 7, true}}) {
    SCOPED_TRACE(c.label);
    probeShift_ = c.probeShift;
    const int gamePort = HostAndRegister(true);
    const MasterServer& ms = host_.system<MasterServer>();
    ASSERT_TRUE(Pump([&] { return ms.publicAddress().known; }));
    EXPECT_EQ(ms.publicAddress().ip, "127.0.0.1");
    EXPECT_EQ(ms.publicAddress().port, gamePort);
    EXPECT_FALSE(ms.behindNat()) << "seen at its own address and game port";
    ASSERT_TRUE(Pump([&] { return ms.publicAddress().probed; }));
    EXPECT_EQ(ms.publicAddress().perDestination, c.perDestination);
    EXPECT_EQ(host_.system<Network>().HavePublicAddress(), true);
    EXPECT_EQ(host_.log().ContainsFragment("NAT: this host's public port differs per destination"), c.perDestination);
    host_.system<MasterServer>().UnregisterHost();  // through the game socket, while it is open
    host_.system<Network>().Disconnect();
    ASSERT_TRUE(Pump([&] { return directory_.size() == 0; }));
  }
}

TEST_F(NatTest, AClientOfAHostWhoseNatMapsEachDestinationApartIsToldAndConnectsDirectly) {
  probeShift_ = 7;
  HostAndRegister(true);
  ASSERT_TRUE(Pump([&] { return host_.system<MasterServer>().publicAddress().perDestination; }));
  HostData game = Listed();
  EXPECT_TRUE(game.useNat);
  std::string error;
  Network& cn = client_.system<Network>();
  ASSERT_TRUE(cn.Connect(game, error)) << error;
  ASSERT_TRUE(Pump([&] { return cn.isClient(); }));
  EXPECT_TRUE(client_.log().ContainsFragment(
      "NAT: no introduction to \"World t\" (its NAT gives it another public port for every destination"));
  EXPECT_FALSE(host_.log().ContainsFragment("NAT: the master server introduces"));
}

TEST_F(NatTest, WhereNoIntroductionIsPossibleTheClientIsToldAndConnectsDirectly) {
  // This host says it needs none and registers from its own socket; the client's entry
  // claims otherwise, as a stale list might.
  HostAndRegister(false);
  HostData game = Listed();
  game.useNat = true;
  std::string error;
  Network& cn = client_.system<Network>();
  ASSERT_TRUE(cn.Connect(game, error)) << error;
  ASSERT_TRUE(Pump([&] { return cn.isClient(); }));
  EXPECT_TRUE(
      client_.log().ContainsFragment("NAT: no introduction to \"World t\" (the master server cannot introduce this client"));
  EXPECT_FALSE(host_.log().ContainsFragment("NAT: the master server introduces"));
}

}  // namespace
}  // namespace gorrim
