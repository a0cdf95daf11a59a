/*
 * Checks the master server calls of a host and a client world against an in-memory directory that
 * both share. A request is made on a world's MasterServer, the session is stepped, and the outcome
 * arrives as a message on a probe component or in the polled host list. Results are therefore read
 * only after a step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LoopbackMasterServer.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/MasterServer.h"
#include "engine/net/NetEvents.h"
#include "engine/net/Network.h"

using namespace gorrim;

namespace {

// Records what the engine reports, in order of arrival. Events pile up over a test, so later
// checks look at the last one.
struct ListProbe : Component {
  std::vector<MasterServerEvent> events;
  std::vector<std::string> failures;
  void OnMasterServerEvent(MasterServerEvent e) { events.push_back(e); }
  void OnFailedToConnectToMasterServer(std::string e) { failures.push_back(e); }
};

class MasterServerTest : public ::testing::Test {
 protected:
  MasterServerTest() : s(1) {
    // The type and its message handlers are registered before the probes are added to the worlds.
    TypeRegistry::Global()
        .Register<ListProbe>("ListProbe")
        .Message<&ListProbe::OnMasterServerEvent>(net::kOnMasterServerEvent)
        .Message<&ListProbe::OnFailedToConnectToMasterServer>(net::kOnFailedToConnectToMasterServer);
    hostProbe = s.host().CreateObject("Lobby").AddComponent<ListProbe>();
    clientProbe = s.client(0).CreateObject("Lobby").AddComponent<ListProbe>();
    s.host().system<MasterServer>().UseLoopback(directory);
    s.client(0).system<MasterServer>().UseLoopback(directory);
  }
  MasterServer& HostMs() { return s.host().system<MasterServer>(); }
  MasterServer& ClientMs() { return s.client(0).system<MasterServer>(); }

  // Declared before the session, so it outlives the worlds that were pointed at it.
  net::LoopbackMasterServer directory;
  LoopbackSession s;
  ListProbe* hostProbe;
  ListProbe* clientProbe;
};

TEST_F(MasterServerTest, RegisterListAndUnregister) {
  // The session hasn't started, so no server is running, and the registration fails without
  // leaving an entry.
  HostMs().RegisterHost("FL_coop", "World phone", "");
  s.Step(1);
  EXPECT_EQ(hostProbe->events, std::vector<MasterServerEvent>{MasterServerEvent::RegistrationFailedNoServer});
  EXPECT_EQ(directory.size(), 0u);

  ASSERT_TRUE(s.Start());
  HostMs().RegisterHost("FL_coop", "World phone", "hello");
  // Asked for in the same step as the registration but after it, and the new game is already in
  // the list.
  ClientMs().RequestHostList("FL_coop");
  s.Step(1);
  EXPECT_EQ(hostProbe->events.back(), MasterServerEvent::RegistrationSucceeded);
  EXPECT_EQ(clientProbe->events.back(), MasterServerEvent::HostListReceived);
  ASSERT_EQ(ClientMs().PollHostList().size(), 1u);
  const HostData& h = ClientMs().PollHostList()[0];
  EXPECT_EQ(h.gameName, "World phone");
  EXPECT_EQ(h.comment, "hello");
  EXPECT_EQ(h.port, s.port());
  EXPECT_EQ(h.ip, std::vector<std::string>{"127.0.0.1"});
  // The host counts as a player: itself and the one connected client make 2.
  EXPECT_EQ(h.connectedPlayers, 2);
  EXPECT_EQ(h.playerLimit, 32);

  // A listed game can be joined from its entry.
  World& joiner = s.AddClient();
  std::string error;
  ASSERT_TRUE(joiner.system<Network>().Connect(h, error)) << error;
  EXPECT_TRUE(s.StepUntil([&] { return joiner.system<Network>().isClient(); }));

  ClientMs().RequestHostList("other_game");
  s.Step(1);
  EXPECT_TRUE(ClientMs().PollHostList().empty());

  HostMs().UnregisterHost();
  // The withdrawal was issued first, so the list requested in the same step no longer has the
  // game.
  ClientMs().RequestHostList("FL_coop");
  s.Step(1);
  EXPECT_TRUE(ClientMs().PollHostList().empty());
}

TEST_F(MasterServerTest, ServerGoingOfflineWithdrawsItsEntry) {
  ASSERT_TRUE(s.Start());
  HostMs().RegisterHost("FL_coop", "World phone", "");
  s.Step(1);
  EXPECT_EQ(directory.size(), 1u);
  // No UnregisterHost here: ending the server has to be enough to remove the entry.
  s.host().system<Network>().Disconnect();
  s.Step(1);
  EXPECT_EQ(directory.size(), 0u);
}

TEST_F(MasterServerTest, UnreachableMasterServerIsReportedWithItsAddress) {
  ClientMs().ipAddress = "10.1.2.3";
  ClientMs().RequestHostList("FL_coop");
  // Switched off before the step, so the host's request fails too. The host keeps its default
  // address, and each failure has to name the address that world was using.
  directory.online = false;
  HostMs().RequestHostList("FL_coop");
  s.Step(1);
  EXPECT_EQ(clientProbe->failures, std::vector<std::string>{"Could not reach the master server at 10.1.2.3:23466"});
  EXPECT_EQ(hostProbe->failures, std::vector<std::string>{"Could not reach the master server at 127.0.0.1:23466"});
}

}  // namespace
